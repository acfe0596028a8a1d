// Shows and stores the money every frame; the money operations bound to buttons.
#include "state/dinheiro.h"

#include "platform/core/registry.h"
#include "platform/device/device.h"
#include "platform/prefs/prefs.h"
#include "state/data_game.h"

using namespace tg;

// Shows the shared money total and stores it each frame, while the button operations add or
// subtract fixed amounts. Those operations change only DataGame::Result; the text and the stored
// value follow at the next Update. Without a live MoneyUI the frame ends early, and neither the
// store nor the two keys are served.
void Dinheiro::Update() {
    Text* ui = MoneyUI.get();
    if (!ui)
        return;
    if (Device* device = world().service<Device>())
        ui->setText(device->formatCurrency(DataGame::Result));
    // The key is the one DataGame::Start loads. That load has to come before the first write here,
    // or the starting 0 replaces the saved amount.
    if (Prefs* p = world().service<Prefs>())
        p->setFloat("Dinheiro", DataGame::Result);
    // Key presses are read after display and save, so 500 shows as 10500 one frame later.
    if (input().getKeyDown("e"))
        DataGame::Result += 10000;
    if (input().getKeyDown("t"))
        DataGame::Result -= 10;
}

void Dinheiro::DINHEIROPOW() {
    // Result is a float: whole amounts are exact up to 16777216, and beyond that neighbouring
    // values lie 2 or more apart.
    DataGame::Result += 500000;
}
void Dinheiro::VIAGEM4100() {
    DataGame::Result += 4100;
}
void Dinheiro::VIAGEM6700() {
    DataGame::Result += 6700;
}
void Dinheiro::VIAGEM8200() {
    DataGame::Result += 8200;
}
void Dinheiro::VIAGEM9800() {
    DataGame::Result += 9800;
}
void Dinheiro::VIAGEM9300() {
    DataGame::Result += 9300;
}
void Dinheiro::VIAGEM7400() {
    DataGame::Result += 7400;
}
// Thirty, whatever the name says.
void Dinheiro::ANUNCIO50() {
    DataGame::Result += 30;
}
// The total may go below zero: 40 becomes -60.
void Dinheiro::PEDAGIO100() {
    DataGame::Result -= 100;
}
void Dinheiro::VIAGEM6200() {
    DataGame::Result += 6200;
}
void Dinheiro::VIAGEM7800() {
    DataGame::Result += 7800;
}
void Dinheiro::VIAGEM11000() {
    DataGame::Result += 11000;
}
void Dinheiro::VIAGEM10500() {
    DataGame::Result += 10500;
}
void Dinheiro::RECOMPENSANATAL() {
    DataGame::Result += 20000;
}

void Dinheiro::registerType(Registry& r) {
    r.behaviour<Dinheiro>("Dinheiro")
        .field("MoneyUI", &Dinheiro::MoneyUI)
        .operation("DINHEIROPOW", &Dinheiro::DINHEIROPOW)
        .operation("VIAGEM4100", &Dinheiro::VIAGEM4100)
        .operation("VIAGEM6700", &Dinheiro::VIAGEM6700)
        .operation("VIAGEM8200", &Dinheiro::VIAGEM8200)
        .operation("VIAGEM9800", &Dinheiro::VIAGEM9800)
        .operation("VIAGEM9300", &Dinheiro::VIAGEM9300)
        .operation("VIAGEM7400", &Dinheiro::VIAGEM7400)
        .operation("ANUNCIO50", &Dinheiro::ANUNCIO50)
        .operation("PEDAGIO100", &Dinheiro::PEDAGIO100)
        .operation("VIAGEM6200", &Dinheiro::VIAGEM6200)
        .operation("VIAGEM7800", &Dinheiro::VIAGEM7800)
        .operation("VIAGEM11000", &Dinheiro::VIAGEM11000)
        .operation("VIAGEM10500", &Dinheiro::VIAGEM10500)
        .operation("RECOMPENSANATAL", &Dinheiro::RECOMPENSANATAL);
}
