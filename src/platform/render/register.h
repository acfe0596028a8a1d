// Rendering types for the registry.
#pragma once

namespace tg {
class Registry;
void registerRenderTypes(Registry& r);
} // namespace tg
