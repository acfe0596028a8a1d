// Advert types for the registry.
#include "ads/register.h"

#include "ads/admob_ads.h"

void registerAdsTypes(tg::Registry& r) {
    AdmobAds::registerType(r);
}
