// Widget types for the registry.
#pragma once

namespace tg {
class Registry;
void registerUiTypes(Registry& r);
} // namespace tg
