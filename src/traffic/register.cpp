// Traffic types for the registry.
#include "traffic/register.h"

#include "platform/core/registry.h"
#include "traffic/traffic_lights.h"

void registerTrafficTypes(tg::Registry& r) {
    TrafficLights::registerType(r);
    Semaforos::registerType(r);
}
