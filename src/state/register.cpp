// Game-state types for the registry.
#include "state/register.h"

#include "platform/core/registry.h"
#include "state/data_game.h"
#include "state/dinheiro.h"

void registerStateTypes(tg::Registry& r) {
    r.behaviour<DataGame>("DataGame").field("Datas", &DataGame::Datas);
    registerDinheiro(r);
}
