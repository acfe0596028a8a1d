// Road-rule types for the registry.
#pragma once

namespace tg {
class Registry;
}

void registerRulesTypes(tg::Registry& r);
