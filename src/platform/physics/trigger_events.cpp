// Trigger volumes that call what the scene binds: a toll charged on the way through, a trip's pay.
#include "platform/physics/trigger_events.h"

#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/physics/collider.h"

namespace tg {

bool TriggerEvents::counts(const Collider& other) const {
    return tag.empty() || other.gameObject()->tag == tag;
}

void TriggerEvents::OnTriggerEnter(Collider& other) {
    if (counts(other))
        onEnter.invoke();
}

void TriggerEvents::OnTriggerExit(Collider& other) {
    if (counts(other))
        onExit.invoke();
}

void TriggerEvents::registerType(Registry& r) {
    r.behaviour<TriggerEvents>("TriggerEvents")
        .field("tag", &TriggerEvents::tag)
        .field("onEnter", &TriggerEvents::onEnter)
        .field("onExit", &TriggerEvents::onExit);
}

} // namespace tg
