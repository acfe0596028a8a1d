// The vehicle selection screen: step through the vehicles, buy one, start with an owned one.
#pragma once
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace tg {
class GameObject;
class Registry;
class Text;
} // namespace tg

class SelectionCar : public tg::Behaviour {
public:
    tg::Handle<tg::GameObject> BotaoProximo;
    tg::Handle<tg::GameObject> BotaoAnterior;
    std::vector<tg::Handle<tg::GameObject>> Veiculos;
    std::vector<tg::Handle<tg::GameObject>> BotoesComprar;
    std::vector<tg::Handle<tg::GameObject>> DinheiroInsuficiente;
    std::vector<tg::Handle<tg::GameObject>>
        DesejaComrpar; // shown and hidden by the scene's bindings only
    std::vector<float> ValorCarros;
    std::vector<tg::Handle<tg::GameObject>> BotaoComeçar;
    float QuantidadeVeiculos = 0; // the last index: the next button hides there
    tg::Handle<tg::Text> ValorVeiculos;
    int truckatt = 0;

    void Update() override;

    void Proximo();
    void Anterior();
    void botaoatt();
    void ComprarVeiculo1();
    void ComprarVeiculo2();
    void ComprarVeiculo3();
    void ComprarVeiculo4();
    void ComprarVeiculo5();
    void ComprarVeiculo6();
    void ComprarVeiculo7();
    void ComprarVeiculo8();
    void ComprarVeiculo9();
    void ComprarVeiculo10();
    void ComprarVeiculo11();
    void ComprarVeiculo12();
    void ComprarVeiculo13();
    void ComprarVeiculo14();
    void ComprarVeiculo15();

    static void registerType(tg::Registry& r);

private:
    void comprar(int vehicle);
};
