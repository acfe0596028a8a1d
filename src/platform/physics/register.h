// Physics types for the registry.
#pragma once

namespace tg {
class Registry;
void registerPhysicsTypes(Registry& r);
} // namespace tg
