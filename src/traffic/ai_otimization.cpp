// Whatever lies away from the player is switched off; any one "Player" collider decides.
#include "traffic/ai_otimization.h"

#include "platform/core/registry.h"
#include "platform/physics/collider.h"

using namespace tg;

namespace {
// Empty handles are skipped, so one vanished object does not keep the others from being switched.
void switchAll(const std::vector<Handle<GameObject>>& objects, bool on) {
    for (const Handle<GameObject>& h : objects)
        if (GameObject* g = h.get())
            g->setActive(on);
}
} // namespace

void AIOtimization::OnTriggerEnter(Collider& other) {
    if (other.gameObject()->tag == "Player")
        switchAll(objects, true);
}

// No count of colliders is kept: with two "Player" colliders inside, the first to leave switches
// the list off.
void AIOtimization::OnTriggerExit(Collider& other) {
    if (other.gameObject()->tag == "Player")
        switchAll(objects, false);
}

void AIOtimization::registerType(Registry& r) {
    r.behaviour<AIOtimization>("AIOtimization").field("objects", &AIOtimization::objects);
}
