// Scene-flow and interface types for the registry.
#pragma once

namespace tg {
class Registry;
}

void registerUiTypes(tg::Registry& r);
