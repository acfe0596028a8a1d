// Waypoint hand-over: only a vehicle heading for this very waypoint gets a new target.
#include "traffic/ai_waypoint.h"

#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "traffic/ai_vehicle.h"

using namespace tg;

// Gives a vehicle its next target when it enters the waypoint it was heading for. Traffic that
// merely crosses the volume on its way elsewhere keeps its course.
void AIWaypoint::OnTriggerEnter(Collider& other) {
    GameObject* g = other.gameObject();
    if (g->tag != "AI")
        return;
    AIVehicle* vehicle = g->getComponent<AIVehicle>();
    if (!vehicle || vehicle->LookAt.get() != &transform())
        return;
    // With no successor the vehicle keeps this waypoint as its target.
    if (nextWaypoint.empty())
        return;
    int n = static_cast<int>(nextWaypoint.size());
    // The upper bound is excluded: three successors give index 0, 1 or 2.
    vehicle->LookAt = nextWaypoint[world().random().range(0, n)];
}

void AIWaypoint::registerType(Registry& r) {
    r.behaviour<AIWaypoint>("AIWaypoint").field("nextWaypoint", &AIWaypoint::nextWaypoint);
}
