// Game-state types for the registry.
#include "state/register.h"

#include "state/data_game.h"
#include "state/dinheiro.h"

void registerStateTypes(tg::Registry& r) {
    DataGame::registerType(r);
    Dinheiro::registerType(r);
}
