// Widget types for the registry.
#pragma once

namespace tg {
class Registry;
void registerWidgetTypes(Registry& r);
} // namespace tg
