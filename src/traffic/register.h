// Traffic types for the registry.
#pragma once

namespace tg {
class Registry;
}

void registerTrafficTypes(tg::Registry& r);
