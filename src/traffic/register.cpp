// Traffic types for the registry.
#include "traffic/register.h"

#include "platform/core/registry.h"
#include "traffic/ai_controller.h"
#include "traffic/ai_instantiate.h"
#include "traffic/ai_otimization.h"
#include "traffic/ai_vehicle.h"
#include "traffic/ai_waypoint.h"
#include "traffic/traffic_lights.h"

// Hands one registry to the registerType of each traffic type in turn. Nothing here finds types by
// itself, so a new traffic type needs its own call.
void registerTrafficTypes(tg::Registry& r) {
    AIVehicle::registerType(r);
    AIWaypoint::registerType(r);
    AIController::registerType(r);
    AIInstantiate::registerType(r);
    AIOtimization::registerType(r);
    TrafficLights::registerType(r);
    Semaforos::registerType(r);
}
