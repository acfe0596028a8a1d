// The advertising service: banners, interstitials and the one rewarded video, with placeholder
// adverts drawn over the game. The network itself lies outside the machine, so loads are answered
// here after `settings.loadDelay`, or not filled when `settings.noFill`.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/system.h"

namespace tg {

struct UiBatch;

// What a finished rewarded video grants, as the network reports it.
struct AdReward {
    std::string type = "coins";
    double amount = 10;
};

struct AdSettings {
    double loadDelay = 1.0;        // real seconds from a load to a filled advert
    bool noFill = false;           // every load fails
    double interstitialLength = 5; // seconds the interstitial counts down before it may be skipped
    double videoLength = 15;       // seconds a rewarded video runs
    AdReward reward;
};

// One advert unit: a load that the service answers on a later frame.
class AdUnit {
public:
    std::string unitId;
    void load();
    bool isLoaded() const { return state_ == State::Loaded; }
    bool isLoading() const { return state_ == State::Loading; }
    int loadsStarted() const { return loads_; }

protected:
    friend class Ads;
    enum class State { Idle, Loading, Loaded, Failed };
    State state_ = State::Idle;
    double waited_ = 0;
    int loads_ = 0;
    bool showRequested_ = false;
};

class BannerView : public AdUnit {
public:
    enum class Position { Top, Bottom };
    Position position = Position::Top;
    Vec2 size{320, 50}; // the standard banner, in density-independent pixels
    void show() { hidden_ = false; }
    void hide() { hidden_ = true; }
    void destroy() { destroyed_ = true; }
    bool visible() const { return isLoaded() && !hidden_ && !destroyed_; }
    bool destroyed() const { return destroyed_; }

private:
    bool hidden_ = false; // a loaded banner shows until hidden
    bool destroyed_ = false;
};

class InterstitialAd : public AdUnit {
public:
    // Shows a loaded advert (it is used up); does nothing otherwise.
    void show();
};

class RewardedVideo : public AdUnit {
public:
    using RewardHandler = std::function<void(const AdReward&)>;
    void show();
    // Raised once for each video watched to the end.
    int subscribe(RewardHandler handler);
    void unsubscribe(int token);
    size_t subscribers() const { return handlers_.size(); }

private:
    friend class Ads;
    void rewarded(const AdReward& reward);
    std::vector<std::pair<int, RewardHandler>> handlers_;
    int nextToken_ = 1;
};

class Ads : public System {
public:
    enum class Showing { None, Interstitial, RewardedVideo };

    AdSettings settings;

    void initialize(const std::string& appId);
    bool initialized() const { return !appId_.empty(); }
    const std::string& appId() const { return appId_; }

    std::shared_ptr<BannerView> createBanner(const std::string& unitId, Vec2 size,
                                             BannerView::Position at);
    std::shared_ptr<InterstitialAd> createInterstitial(const std::string& unitId);
    // The one rewarded-video object of the whole run.
    std::shared_ptr<RewardedVideo> rewardedVideo();

    // The full-screen advert on screen, and how long it has run.
    Showing showing() const { return showing_; }
    double shownFor() const { return shownFor_; }
    // The player's press of the close button: before a video's end, no reward.
    void closeAdvert();
    // Where the close button is on a screen of that size (window pixels, top left origin).
    static void closeButton(Vec2 screen, Vec2& min, Vec2& max);

    void update(World& world) override;
    void sceneChanging(World&) override {}
    // The banner strip and the full-screen advert, over the widgets.
    void paint(UiBatch& batch);

private:
    void present(Showing kind);
    std::string appId_;
    std::vector<std::weak_ptr<BannerView>> banners_;
    std::vector<std::weak_ptr<InterstitialAd>> interstitials_;
    std::shared_ptr<RewardedVideo> video_;
    Showing showing_ = Showing::None;
    double shownFor_ = 0;
    bool rewardRaised_ = false;
    Vec2 screen_{1280, 720};
};

} // namespace tg
