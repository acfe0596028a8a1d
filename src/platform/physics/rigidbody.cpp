// Rigid bodies tell the physics when they come and go; their registry entry.
#include "platform/physics/rigidbody.h"

#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/physics/physics.h"

namespace tg {

// Reports a body's enabling, disabling and destruction to the physics service. Destruction goes
// through the weak pointer, so a body that outlives the service skips the call.
Rigidbody::~Rigidbody() {
    if (auto p = physics_.lock())
        p->forget(this);
}

void Rigidbody::OnEnable() {
    if (Physics* p = world().service<Physics>())
        p->changed(*this);
}

// Sends the same notice as enabling, so the physics has to read the body's current state to tell
// them apart.
void Rigidbody::OnDisable() {
    if (Physics* p = world().service<Physics>())
        p->changed(*this);
}

void Rigidbody::registerType(Registry& r) {
    r.component<Rigidbody>("Rigidbody")
        .field("mass", &Rigidbody::mass)
        .field("isKinematic", &Rigidbody::isKinematic)
        .field("useGravity", &Rigidbody::useGravity)
        .field("velocity", &Rigidbody::velocity)
        .field("angularVelocity", &Rigidbody::angularVelocity);
}

} // namespace tg
