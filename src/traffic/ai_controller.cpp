// Prepares the spawn table once and counts the traffic every few seconds.
#include "traffic/ai_controller.h"

#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "traffic/spawn_table.h"

using namespace tg;

// Turns the spawn weights into running totals at start, then keeps canInstantiate in step with the
// number of objects tagged "AI". Spawn points read the table, maxRandon and the flag from here.
// The flag is renewed only once per timeToCheck seconds, so spawns between two counts go by the
// older count.
void AIController::Start() {
    if (GameObject* p = world().findWithTag("Player"))
        player = &p->transform();
    std::vector<traffic::Chance> chances;
    for (const Vehicles& v : vehiclesToInstantiate)
        chances.push_back({0, v.chanceInstantiate});
    maxRandon = traffic::prepareChances(chances);
    // Goes back by index, so the order of the entries must not change in between. Weights 30 and
    // 70 become the ranges 0 to 30 and 30 to 100; the weights themselves are overwritten.
    for (size_t i = 0; i < chances.size(); ++i) {
        vehiclesToInstantiate[i].minChance = chances[i].minChance;
        vehiclesToInstantiate[i].chanceInstantiate = chances[i].chanceInstantiate;
    }
    // Without a player nothing spawns, so there is nothing to count.
    if (player)
        startRoutine(CheckVehicles());
}

Routine AIController::CheckVehicles() {
    for (;;) {
        // The wait comes first, so canInstantiate keeps its initial value until the first count.
        co_await Wait(timeToCheck);
        // Traffic and closed standalone lights wear this tag alike.
        int active = static_cast<int>(world().findGameObjectsWithTag("AI").size());
        // Strictly below: with a ceiling of 20, a count of 19 allows spawning and 20 does not.
        canInstantiate = active < maxVehicles;
    }
}

void AIController::registerType(Registry& r) {
    r.record<Vehicles>("Vehicles")
        .field("vehicleTemplate", &Vehicles::vehicleTemplate)
        .field("chanceInstantiate", &Vehicles::chanceInstantiate)
        .field("minChance", &Vehicles::minChance);
    r.behaviour<AIController>("AIController")
        .field("vehiclesToInstantiate", &AIController::vehiclesToInstantiate)
        .field("minDistanceToInstantiate", &AIController::minDistanceToInstantiate)
        .field("distanceToDestroy", &AIController::distanceToDestroy)
        .field("timeToIntantiate", &AIController::timeToIntantiate)
        .field("timeToCheck", &AIController::timeToCheck)
        .field("canInstantiate", &AIController::canInstantiate)
        .field("maxVehicles", &AIController::maxVehicles)
        .field("maxRandon", &AIController::maxRandon)
        .field("player", &AIController::player);
}
