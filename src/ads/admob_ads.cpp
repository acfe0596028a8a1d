// Advert requests at creation, shows from buttons, and the reward into the money.
#include "ads/admob_ads.h"

#include "platform/ads/ads.h"
#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "state/data_game.h"

using namespace tg;

namespace {
Ads* service(const Behaviour& b) {
    return b.world().service<Ads>();
}
} // namespace

// The identifiers belong to the publisher's account: settings of the build.
AdmobAds::AdmobAds()
    : bannerID(TG_ADS_BANNER_ID), InterestitialID(TG_ADS_INTERSTITIAL_ID),
      rewardedID(TG_ADS_REWARDED_ID), appId(TG_ADS_APP_ID) {}

// The world is searched only while the cached handle is empty. Once it is filled, the world passed
// in plays no part in the result.
AdmobAds* AdmobAds::Instance(const World& world) {
    if (!instance)
        instance = world.findObjectOfType<AdmobAds>();
    return instance.get();
}

void AdmobAds::Awake() {
    world().targetFrameRate = 60;
    RequestBanner();
    RequestInterstitial();
    RequestRewardBasedVideo();
}

// Without an ad service mRewardedAd and the token keep their values, which is why the other
// methods test them before use.
void AdmobAds::Start() {
    Ads* ads = service(*this);
    if (!ads)
        return;
    ads->initialize(appId);
    mRewardedAd = ads->rewardedVideo();
    // The callback holds a handle, not this, so a reward that arrives once the behaviour is gone
    // finds null and pays nothing.
    Handle<AdmobAds> self(this);
    rewardToken_ = mRewardedAd->subscribe([self](const AdReward&) {
        if (AdmobAds* a = self.get())
            a->HandleRewardBasedVideoRewarded();
    });
}

// The video object outlives every scene: a behaviour that stayed subscribed after its scene
// was left would pay a second time for one video.
void AdmobAds::OnDestroy() {
    if (mRewardedAd && rewardToken_)
        mRewardedAd->unsubscribe(rewardToken_);
    // Zero stands for no subscription, so a second call would not unsubscribe again.
    rewardToken_ = 0;
}

// Each call puts a new banner in mBannerAd. With no service the member is left as it was, and the
// banner buttons do nothing while it is null.
void AdmobAds::RequestBanner() {
    Ads* ads = service(*this);
    if (!ads)
        return;
    mBannerAd = ads->createBanner(bannerID, {320, 50}, BannerView::Position::Top);
    mBannerAd->load();
}

void AdmobAds::ShowBanner() {
    if (mBannerAd)
        mBannerAd->show();
}

void AdmobAds::HideBanner() {
    if (mBannerAd)
        mBannerAd->hide();
}

void AdmobAds::DestroyBanner() {
    if (mBannerAd)
        mBannerAd->destroy();
}

void AdmobAds::RequestInterstitial() {
    Ads* ads = service(*this);
    if (!ads)
        return;
    mInterestitialAd = ads->createInterstitial(InterestitialID);
    mInterestitialAd->load();
}

// Shows only an advert that has finished loading; a press before that returns without starting
// another request.
void AdmobAds::ShowInterestitial() {
    log().info("Mostrou INTERSTITICIAL");
    if (!mInterestitialAd || !mInterestitialAd->isLoaded())
        return;
    mInterestitialAd->show();
    // The advert just shown is replaced at once, so that the next press can find one loaded.
    RequestInterstitial();
}

// Takes the video from the service, not from mRewardedAd, because Awake calls this and the member
// is set only in Start. The unit id is written before load() is called.
void AdmobAds::RequestRewardBasedVideo() {
    Ads* ads = service(*this);
    if (!ads)
        return;
    std::shared_ptr<RewardedVideo> video = ads->rewardedVideo();
    video->unitId = rewardedID;
    video->load();
}

// The next video is requested whether or not one was shown, so a press that finds nothing loaded
// still starts a load.
void AdmobAds::ShowVideoRewarded() {
    if (mRewardedAd && mRewardedAd->isLoaded())
        mRewardedAd->show();
    RequestRewardBasedVideo();
}

// Pays a flat 250 for each callback, so a Result of 1000 becomes 1250. The amount in the AdReward
// is ignored, and a second subscription would pay twice.
void AdmobAds::HandleRewardBasedVideoRewarded() {
    DataGame::Result += 250.0f;
}

// The strings are the names by which data refers to the type, its fields and its operations, so
// their spelling has to stay even if a member is renamed. The reward handler is left out of the
// list and is reached through the subscription.
void AdmobAds::registerType(Registry& r) {
    r.behaviour<AdmobAds>("AdmobAds")
        .field("bannerID", &AdmobAds::bannerID)
        .field("InterestitialID", &AdmobAds::InterestitialID)
        .field("rewardedID", &AdmobAds::rewardedID)
        .field("patrocinioID", &AdmobAds::patrocinioID)
        .field("deviceID", &AdmobAds::deviceID)
        .field("appId", &AdmobAds::appId)
        .operation("RequestBanner", &AdmobAds::RequestBanner)
        .operation("ShowBanner", &AdmobAds::ShowBanner)
        .operation("HideBanner", &AdmobAds::HideBanner)
        .operation("DestroyBanner", &AdmobAds::DestroyBanner)
        .operation("RequestInterstitial", &AdmobAds::RequestInterstitial)
        .operation("ShowInterestitial", &AdmobAds::ShowInterestitial)
        .operation("RequestRewardBasedVideo", &AdmobAds::RequestRewardBasedVideo)
        .operation("ShowVideoRewarded", &AdmobAds::ShowVideoRewarded);
}
