// The tow.
#include "rules/guincho.h"

#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "state/data_game.h"

using namespace tg;

void guincho::Setguinchar() {
    // Only the placement: the body keeps its velocity, and the fee is taken whatever the balance.
    transform().setPosition(posiinicial);
    transform().setRotation(quatFromEuler(rotacaoinicial));
    DataGame::Result -= valorguincho;
}

void guincho::registerType(Registry& r) {
    r.behaviour<guincho>("guincho")
        .field("player", &guincho::player)
        .field("posiinicial", &guincho::posiinicial)
        .field("rotacaoinicial", &guincho::rotacaoinicial)
        .field("valorguincho", &guincho::valorguincho)
        .operation("Setguinchar", &guincho::Setguinchar);
}
