// Shop types for the registry.
#pragma once

namespace tg {
class Registry;
}

void registerShopTypes(tg::Registry& r);
