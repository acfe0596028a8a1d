// Navigation types for the registry.
#pragma once

namespace tg {
class Registry;
}

void registerNavigationTypes(tg::Registry& r);
