// Red-light zone: clears the pay window of the light group it sits in; no money moves.
#include "rules/multa.h"

#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "traffic/traffic_lights.h"

using namespace tg;

void Multa::OnTriggerEnter(Collider& other) {
    if (other.gameObject()->tag != "Player")
        return;
    TrafficLights* group = gameObject()->getComponentInParent<TrafficLights>();
    if (group && group->canPay)
        group->canPay = false;
}

void Multa::registerType(Registry& r) {
    r.behaviour<Multa>("Multa");
}
