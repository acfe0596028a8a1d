// Selection screen frame step and purchases; ownership is stored on every frame.
#include "shop/selection_car.h"

#include <string>

#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/device/device.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/text.h"
#include "state/data_game.h"

using namespace tg;

namespace {

// Entries the arrays do not have are skipped, whatever the index.
void show(const std::vector<Handle<GameObject>>& list, int i, bool on) {
    if (i < 0 || i >= static_cast<int>(list.size()))
        return;
    if (GameObject* g = list[i].get())
        g->setActive(on);
}

// For the buttons that stand alone rather than in a list; an unset handle is skipped.
void show(const Handle<GameObject>& h, bool on) {
    if (GameObject* g = h.get())
        g->setActive(on);
}

} // namespace

// Redraws the screen from DataGame on every frame, so the button operations only change numbers
// there and the result appears at the next update. The order counts: the ownership loop at the end
// overrides the buy buttons set before it.
void SelectionCar::Update() {
    const int k = DataGame::SelectionIndexCar;
    // Saves the float marks, not the bool flags. A purchase sets only the mark, so this loop is
    // what carries it to the store.
    if (Prefs* p = world().service<Prefs>())
        for (int n = 1; n <= 15; ++n)
            p->setFloat("Carro" + std::to_string(n), DataGame::carroFloat(n));

    // All are hidden first, so at most the entry at the current index stays visible, and an index
    // off the list shows none.
    for (int i = 0; i < static_cast<int>(Veiculos.size()); ++i)
        show(Veiculos, i, false);
    show(Veiculos, k, true);
    // Proximo and Anterior have no limit of their own; hiding the buttons at either end is what
    // stops the player there. With QuantidadeVeiculos at 14 the next button disappears at index
    // 14.
    show(BotaoAnterior, k != 0);
    show(BotaoProximo, static_cast<float>(k) != QuantidadeVeiculos);

    // A flag once set stays set.
    for (int n = 1; n <= 15; ++n)
        if (DataGame::carroFloat(n) == 1.0f)
            DataGame::carro(n) = true;

    // Outside 0 to 14 the price text and the buy buttons are not touched here and keep their last
    // state.
    if (k >= 0 && k <= 14) {
        Text* price = ValorVeiculos.get();
        Device* device = world().service<Device>();
        // A price list shorter than the index leaves the old text in place.
        if (price && device && k < static_cast<int>(ValorCarros.size()))
            price->setText(device->formatNumber(ValorCarros[k]));
        // At index 3 only entry 3 is switched on; if vehicle 4 is owned, the loop below switches
        // it off again in the same frame.
        for (int i = 0; i < 15; ++i)
            show(BotoesComprar, i, i == k);
    }

    // Vehicles count from 1 and the lists from 0, so vehicle 4 uses entry 3. This covers every
    // owned vehicle, not just the one on screen.
    for (int n = 1; n <= 15; ++n) {
        if (!DataGame::carro(n))
            continue;
        show(BotaoComeçar, n - 1, true);
        show(BotoesComprar, n - 1, false);
    }
}

void SelectionCar::Proximo() {
    DataGame::SelectionIndexCar += 1;
}
void SelectionCar::Anterior() {
    DataGame::SelectionIndexCar -= 1;
}
// Jumps straight to the index set in truckatt, which counts from 0 like the vehicle list.
void SelectionCar::botaoatt() {
    DataGame::SelectionIndexCar = truckatt;
}

// Buying does not look at ownership: the screen hides an owned vehicle's buy button.
void SelectionCar::comprar(int vehicle) {
    // Only the upper end is checked below, so callers must pass 1 or more, as the fifteen
    // operations do.
    int i = vehicle - 1;
    // A vehicle without a price cannot be bought; the call ends with no notice.
    if (i >= static_cast<int>(ValorCarros.size()))
        return;
    float price = ValorCarros[i];
    // A balance equal to the price is enough: 500 against a price of 500 buys the vehicle and
    // leaves 0.
    if (DataGame::Result >= price) {
        DataGame::Result -= price;
        // Exactly 1 is the value Update compares with before it raises the ownership flag, so any
        // other mark would not count as owned.
        DataGame::carroFloat(vehicle) = 1.0f;
    } else {
        // The balance stays as it was. Nothing in this class switches the notice off again.
        show(DinheiroInsuficiente, i, true);
    }
}

// These operations take no argument, so each one fixes its vehicle number, counted from 1.
void SelectionCar::ComprarVeiculo1() {
    comprar(1);
}
void SelectionCar::ComprarVeiculo2() {
    comprar(2);
}
void SelectionCar::ComprarVeiculo3() {
    comprar(3);
}
void SelectionCar::ComprarVeiculo4() {
    comprar(4);
}
void SelectionCar::ComprarVeiculo5() {
    comprar(5);
}
void SelectionCar::ComprarVeiculo6() {
    comprar(6);
}
void SelectionCar::ComprarVeiculo7() {
    comprar(7);
}
void SelectionCar::ComprarVeiculo8() {
    comprar(8);
}
void SelectionCar::ComprarVeiculo9() {
    comprar(9);
}
void SelectionCar::ComprarVeiculo10() {
    comprar(10);
}
void SelectionCar::ComprarVeiculo11() {
    comprar(11);
}
void SelectionCar::ComprarVeiculo12() {
    comprar(12);
}
void SelectionCar::ComprarVeiculo13() {
    comprar(13);
}
void SelectionCar::ComprarVeiculo14() {
    comprar(14);
}
void SelectionCar::ComprarVeiculo15() {
    comprar(15);
}

// Operation and field names are plain strings, "DesejaComrpar" included, and do not follow a
// rename of the C++ member.
void SelectionCar::registerType(Registry& r) {
    r.behaviour<SelectionCar>("SelectionCar")
        .field("BotaoProximo", &SelectionCar::BotaoProximo)
        .field("BotaoAnterior", &SelectionCar::BotaoAnterior)
        .field("Veiculos", &SelectionCar::Veiculos)
        .field("BotoesComprar", &SelectionCar::BotoesComprar)
        .field("DinheiroInsuficiente", &SelectionCar::DinheiroInsuficiente)
        .field("DesejaComrpar", &SelectionCar::DesejaComrpar)
        .field("ValorCarros", &SelectionCar::ValorCarros)
        .field("BotaoComeçar", &SelectionCar::BotaoComeçar)
        .field("QuantidadeVeiculos", &SelectionCar::QuantidadeVeiculos)
        .field("ValorVeiculos", &SelectionCar::ValorVeiculos)
        .field("truckatt", &SelectionCar::truckatt)
        .operation("Proximo", &SelectionCar::Proximo)
        .operation("Anterior", &SelectionCar::Anterior)
        .operation("botaoatt", &SelectionCar::botaoatt)
        .operation("ComprarVeiculo1", &SelectionCar::ComprarVeiculo1)
        .operation("ComprarVeiculo2", &SelectionCar::ComprarVeiculo2)
        .operation("ComprarVeiculo3", &SelectionCar::ComprarVeiculo3)
        .operation("ComprarVeiculo4", &SelectionCar::ComprarVeiculo4)
        .operation("ComprarVeiculo5", &SelectionCar::ComprarVeiculo5)
        .operation("ComprarVeiculo6", &SelectionCar::ComprarVeiculo6)
        .operation("ComprarVeiculo7", &SelectionCar::ComprarVeiculo7)
        .operation("ComprarVeiculo8", &SelectionCar::ComprarVeiculo8)
        .operation("ComprarVeiculo9", &SelectionCar::ComprarVeiculo9)
        .operation("ComprarVeiculo10", &SelectionCar::ComprarVeiculo10)
        .operation("ComprarVeiculo11", &SelectionCar::ComprarVeiculo11)
        .operation("ComprarVeiculo12", &SelectionCar::ComprarVeiculo12)
        .operation("ComprarVeiculo13", &SelectionCar::ComprarVeiculo13)
        .operation("ComprarVeiculo14", &SelectionCar::ComprarVeiculo14)
        .operation("ComprarVeiculo15", &SelectionCar::ComprarVeiculo15);
}
