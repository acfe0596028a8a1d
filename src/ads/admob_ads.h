// The adverts: a banner, an interstitial and the rewarded video that pays 250 when watched to the
// end.
#pragma once
#include <memory>
#include <string>

#include "platform/core/component.h"

namespace tg {
class BannerView;
class InterstitialAd;
class Registry;
class RewardedVideo;
class World;
} // namespace tg

class AdmobAds : public tg::Behaviour {
public:
    AdmobAds();

    std::string bannerID;
    std::string InterestitialID;
    std::string rewardedID;
    std::string patrocinioID;
    std::string deviceID;
    std::string appId;

    // The first AdmobAds of the loaded scenes, found again once that one is gone.
    static AdmobAds* Instance(const tg::World& world);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void RequestBanner();
    void ShowBanner();
    void HideBanner();
    void DestroyBanner();
    void RequestInterstitial();
    void ShowInterestitial();
    void RequestRewardBasedVideo();
    void ShowVideoRewarded();
    // The amount the network reports is ignored: a watched video pays 250.
    void HandleRewardBasedVideoRewarded();

    static void registerType(tg::Registry& r);

    std::shared_ptr<tg::BannerView> mBannerAd;
    std::shared_ptr<tg::InterstitialAd> mInterestitialAd;
    std::shared_ptr<tg::RewardedVideo> mRewardedAd;

private:
    inline static tg::Handle<AdmobAds> instance;
    int rewardToken_ = 0;
};
