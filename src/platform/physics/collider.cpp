// Colliders tell the physics when they come and go; their registry entries.
#include "platform/physics/collider.h"

#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

namespace tg {

// Makes physics drop the raw pointers it holds to this collider. The weak pointer is set by
// Physics::changed, so a collider that was not registered has nothing to undo, and one that
// outlives physics finds it expired. The derived part is already gone here, so forget may use no
// more than the address and serial_.
Collider::~Collider() {
    if (auto p = physics_.lock())
        p->forget(this);
}

// Searches upward at call time, without a cache. A body that is switched off is passed over and
// the search goes on, so the collider can belong to a body further up.
Rigidbody* Collider::attachedRigidbody() const {
    for (GameObject* g = gameObject(); g; g = g->parent())
        for (Rigidbody* rb : g->getComponents<Rigidbody>())
            if (rb->isActiveAndEnabled())
                return rb;
    return nullptr;
}

// Switching on and off make the same call: the next sync reads isActiveAndEnabled and decides from
// that.
void Collider::OnEnable() {
    if (Physics* p = world().service<Physics>())
        p->changed(*this);
}

void Collider::OnDisable() {
    if (Physics* p = world().service<Physics>())
        p->changed(*this);
}

void Collider::OnDestroy() {
    if (Physics* p = world().service<Physics>())
        p->destroyed(*this);
}

void Collider::registerType(Registry& r) {
    r.component<Collider>("Collider")
        .field("center", &Collider::center)
        .field("isTrigger", &Collider::isTrigger);
}

// The result of find is dereferenced, so "Collider" must be registered before this runs.
void BoxCollider::registerType(Registry& r) {
    r.component<BoxCollider>("BoxCollider")
        .inherits(*r.find("Collider"))
        .field("size", &BoxCollider::size);
}

void SphereCollider::registerType(Registry& r) {
    r.component<SphereCollider>("SphereCollider")
        .inherits(*r.find("Collider"))
        .field("radius", &SphereCollider::radius);
}

void CapsuleCollider::registerType(Registry& r) {
    r.component<CapsuleCollider>("CapsuleCollider")
        .inherits(*r.find("Collider"))
        .field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height)
        .field("direction", &CapsuleCollider::direction);
}

void GroundCollider::registerType(Registry& r) {
    r.record<GroundPiece>("GroundPiece")
        .field("center", &GroundPiece::center)
        .field("size", &GroundPiece::size)
        .field("rotation", &GroundPiece::rotation);
    r.component<GroundCollider>("GroundCollider")
        .inherits(*r.find("Collider"))
        .field("pieces", &GroundCollider::pieces)
        .field("vertices", &GroundCollider::vertices)
        .field("triangles", &GroundCollider::triangles);
}

} // namespace tg
