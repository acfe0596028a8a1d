// Every game subsystem's types, in one place.
#include "app/game_types.h"

#include "navigation/register.h"
#include "state/register.h"

void registerGameTypes(tg::Registry& r) {
    registerStateTypes(r);
    registerNavigationTypes(r);
}
