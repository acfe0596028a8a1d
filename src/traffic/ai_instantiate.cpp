// Spawning: staggered attempts that give up at the first failed condition.
#include "traffic/ai_instantiate.h"

#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "traffic/ai_controller.h"
#include "traffic/ai_vehicle.h"
#include "traffic/spawn_table.h"

using namespace tg;

// Clones vehicles at this object's place, trying once per interval while its controller exists.
// Start climbs the parents to the nearest controller; the routine then waits and calls attempt,
// which checks the volume, the controller's flag and the player's distance before drawing from the
// table. The trigger events keep the count of colliders inside, which must be zero for a spawn.
void AIInstantiate::Start() {
    for (Transform* t = transform().parent(); t && !controller; t = t->parent())
        controller = t->gameObject()->getComponent<AIController>();
    // A spawn point outside any controller's tree stays quiet.
    if (controller)
        startRoutine(InstantiateVehicle());
}

// Physics reports the volume's pairs afresh when it is switched on again.
void AIInstantiate::OnDisable() {
    currentColliders = 0;
}

void AIInstantiate::OnTriggerEnter(Collider&) {
    ++currentColliders;
}

void AIInstantiate::OnTriggerExit(Collider&) {
    // An exit that arrives after OnDisable has cleared the count must not take it below zero,
    // since attempt accepts nothing but 0.
    if (currentColliders > 0)
        --currentColliders;
}

Routine AIInstantiate::InstantiateVehicle() {
    // A first delay of 0 to 9 seconds staggers spawn points that start together.
    co_await Wait(world().random().range(0, 10));
    for (;;) {
        AIController* c = controller.get();
        if (!c)
            co_return;
        co_await Wait(c->timeToIntantiate);
        // The controller can vanish during the wait, so the handle is resolved again before use.
        if ((c = controller.get()))
            attempt(*c);
    }
}

void AIInstantiate::attempt(AIController& c) {
    if (currentColliders != 0)
        return;
    if (!c.canInstantiate)
        return;
    Transform* player = c.player.get();
    if (!player)
        return;
    Vec3 here = transform().position();
    float d = glm::distance(here, player->position());
    if (!traffic::insideSpawnBand(d, c.minDistanceToInstantiate, c.distanceToDestroy))
        return;
    // Drawn on the same scale as the running totals, so an entry with a wider range is hit more
    // often.
    float r = world().random().range(0.0f, c.maxRandon);
    Quat rotation = transform().rotation();
    std::vector<traffic::Chance> chances;
    chances.reserve(c.vehiclesToInstantiate.size());
    for (const Vehicles& v : c.vehiclesToInstantiate)
        chances.push_back({v.minChance, v.chanceInstantiate});
    for (int i : traffic::drawnEntries(chances, r)) {
        GameObject* tpl = c.vehiclesToInstantiate[i].vehicleTemplate.get();
        if (!tpl)
            continue;
        GameObject* clone = world().instantiate(*tpl, here, rotation);
        // Written before the clone's first frame step.
        if (AIVehicle* ai = clone->getComponent<AIVehicle>()) {
            // Left at its default of 0, this would make the clone's own distance check remove it.
            ai->distanceToDestroy = c.distanceToDestroy;
            ai->LookAt = nextWaypoint;
        }
    }
}

void AIInstantiate::registerType(Registry& r) {
    r.behaviour<AIInstantiate>("AIInstantiate").field("nextWaypoint", &AIInstantiate::nextWaypoint);
}
