// Advert types for the registry.
#pragma once

namespace tg {
class Registry;
}

void registerAdsTypes(tg::Registry& r);
