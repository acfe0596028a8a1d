// Physics types for the registry.
#include "platform/physics/register.h"

namespace tg {
void registerPhysicsTypes(Registry&) {}
} // namespace tg
