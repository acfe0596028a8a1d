// Six on-screen buttons nudge a camera up and down, turn it and move it sideways, within limits.
#pragma once
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace tg {
class Button;
class Registry;
} // namespace tg

class PosicCamera : public tg::Behaviour {
public:
    // Altura
    tg::Handle<tg::Button> botaoAlturaMais;
    tg::Handle<tg::Button> botaoAlturaMenos;
    float maximoDeslocamentoY = 0.3f;
    float deslocamentoYPorClick = 0.05f;
    // Angulo
    tg::Handle<tg::Button> botaoAnguloMais;
    tg::Handle<tg::Button> botaoAnguloMenos;
    float maximoAngulo = 25;
    float anguloPorClick = 3;
    // Distancia
    tg::Handle<tg::Button> botaoDistanciaMais;
    tg::Handle<tg::Button> botaoDistanciaMenos;
    float maximoDeslocamentoX = 0.3f;
    float deslocamentoXPorClick = 0.05f;

    tg::Vec3 startPosition{0, 0, 0};
    tg::Vec3 startEulerAngles{0, 0, 0};
    float incAngle = 0;

    void Start() override;
    // One height step (moveY) or sideways step in the direction of `sinal`, then the limits.
    void Deslocar(bool moveY, int sinal);
    void AngleUpDown(int sinal);

    static void registerType(tg::Registry& r);
};
