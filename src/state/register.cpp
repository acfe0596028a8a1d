// Game-state types for the registry.
#include "state/register.h"

#include "state/caminhao.h"
#include "state/data_game.h"
#include "state/dinheiro.h"
#include "state/instantiate.h"

// Passes the one registry to each game-state type, which describes its own fields and operations
// to it.
void registerStateTypes(tg::Registry& r) {
    DataGame::registerType(r);
    Dinheiro::registerType(r);
    Caminhão::registerType(r);
    Instantiate::registerType(r);
}
