// Game-state types for the registry.
#pragma once

namespace tg {
class Registry;
}

void registerStateTypes(tg::Registry& r);
