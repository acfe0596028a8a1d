// Toll plaza: its barrier arm swings open while a vehicle is inside and a blocking object stands.
#pragma once
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace tg {
class Registry;
}

class MepPedagio : public tg::Behaviour {
public:
    float tempoAnimacao = 3; // arm speed factor, per second
    float grausGirar = -90;  // opening angle about the arm's local x, degrees
    tg::Handle<tg::GameObject> objBloqueio;
    tg::Handle<tg::Transform> objetoPraRotacionar;
    bool temVeiculoEsperando = false;
    bool veiculoAcabouDeSair = false;

    void Start() override;
    void Update() override;

    bool liberando() const { return ehPraLiberar; }
    tg::Quat alvo() const { return rotacaoAlvo; }

    // The tags that open a barrier; traffic cars ("AI") do not.
    static bool isVehicleTag(const std::string& tag);

    static void registerType(tg::Registry& r);

private:
    bool ehPraLiberar = false;
    tg::Quat rotacaoAlvo = tg::identityQuat();
};
