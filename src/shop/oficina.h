// The workshop: one alternative of each of eight accessory families on the truck, stored per truck.
#pragma once
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"

namespace tg {
class GameObject;
class Registry;
} // namespace tg

class Caminhão;

class Oficina : public tg::Behaviour {
public:
    tg::Handle<Caminhão> Veiculo;      // the truck being fitted
    tg::Handle<tg::GameObject> Limite; // the "maximum reached" notice
    bool AparecerAviso = false;
    int BuzinaAtual = 0;
    int FoguinhoAtual = 0;
    int LanternaAtual = 0;
    int ProtecaoAtual = 0;
    int TanqueAtual = 0;
    int CapaAtual = 0;
    int FiltroAtual = 0;
    int AntenaAtual = 0;

    void Start() override;

    void PassarBuzina();
    void VoltarBuzina();
    void PassarFoguinho();
    void VoltarFoguinho();
    void PassarLanterna();
    void VoltarLanterna();
    void Passarproteçao();
    void Voltarprotecao();
    void Passartanque();
    void VoltarTanque();
    void PassarCapa();
    void VoltarCapa();
    void PassarFiltro();
    void VoltarFiltro();
    void PassarAntena();
    void VoltarAntena();

    tg::Routine Maximo();

    static void registerType(tg::Registry& r);

    // One accessory family: its list and key on the truck, its index here.
    struct Family {
        std::vector<tg::Handle<tg::GameObject>> Caminhão::*alternatives;
        std::string Caminhão::*key;
        int Oficina::*index;
    };

private:
    void mostrar(const Family& f);
    void passar(const Family& f);
    void voltar(const Family& f);
    void guardar(const Family& f);
};
