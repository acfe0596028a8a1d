// Physics types for the registry: the collider base first, so the others can inherit its fields.
#include "platform/physics/register.h"

#include "platform/core/registry.h"
#include "platform/physics/collider.h"
#include "platform/physics/engine_sound.h"
#include "platform/physics/physics_settings.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/trigger_events.h"
#include "platform/physics/vehicle_controller.h"

namespace tg {
void registerPhysicsTypes(Registry& r) {
    Collider::registerType(r);
    BoxCollider::registerType(r);
    SphereCollider::registerType(r);
    CapsuleCollider::registerType(r);
    GroundCollider::registerType(r);
    Rigidbody::registerType(r);
    VehicleController::registerType(r);
    EngineSound::registerType(r);
    PhysicsSettings::registerType(r);
    TriggerEvents::registerType(r);
}
} // namespace tg
