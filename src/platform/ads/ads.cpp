// The advertising stand-in: loads answered after a delay, placeholder adverts, the reward event.
#include "platform/ads/ads.h"

#include <algorithm>
#include <cmath>

#include "platform/core/world.h"
#include "platform/render/ui_batch.h"

namespace tg {

// Plays the advert network's part inside the frame loop. load() only marks a unit as waiting;
// update() counts the delay, answers the load, and turns a show request into the full-screen
// advert that paint() draws, so show() takes effect at the next update(). paint() in turn records
// the screen size that update() needs to test presses on the close button. Banners and
// interstitials are held weakly and belong to their callers, while the rewarded video is kept
// here.
void AdUnit::load() {
    ++loads_;
    if (state_ == State::Loaded)
        return; // a filled advert stays until shown
    // A load during a pending one restarts the wait: with a delay of 1 s, a second call at 0.6 s
    // moves the answer to 1.6 s.
    state_ = State::Loading;
    waited_ = 0;
}

void InterstitialAd::show() {
    if (!isLoaded())
        return;
    // The fill is spent at once, so a second show() before the next update() does nothing.
    state_ = State::Idle;
    showRequested_ = true;
}

void RewardedVideo::show() {
    if (!isLoaded())
        return;
    state_ = State::Idle;
    showRequested_ = true;
}

int RewardedVideo::subscribe(RewardHandler handler) {
    int token = nextToken_++;
    handlers_.emplace_back(token, std::move(handler));
    return token;
}

void RewardedVideo::unsubscribe(int token) {
    std::erase_if(handlers_, [token](const auto& h) { return h.first == token; });
}

void RewardedVideo::rewarded(const AdReward& reward) {
    // A handler may leave while the event runs: call a copy.
    auto handlers = handlers_;
    // The copy also fixes who is called: a handler removed by an earlier one still runs this time,
    // and one added now waits for the next video.
    for (auto& h : handlers)
        h.second(reward);
}

void Ads::initialize(const std::string& appId) {
    // initialized() tests for a non-empty id, so an empty one is stored as a dash.
    appId_ = appId.empty() ? "-" : appId;
}

std::shared_ptr<BannerView> Ads::createBanner(const std::string& unitId, Vec2 size,
                                              BannerView::Position at) {
    auto b = std::make_shared<BannerView>();
    b->unitId = unitId;
    b->size = size;
    b->position = at;
    // Only a weak reference: once the caller drops the banner it is no longer drawn, and update()
    // erases the entry.
    banners_.push_back(b);
    return b;
}

std::shared_ptr<InterstitialAd> Ads::createInterstitial(const std::string& unitId) {
    auto i = std::make_shared<InterstitialAd>();
    i->unitId = unitId;
    interstitials_.push_back(i);
    return i;
}

std::shared_ptr<RewardedVideo> Ads::rewardedVideo() {
    if (!video_)
        video_ = std::make_shared<RewardedVideo>();
    return video_;
}

void Ads::present(Showing kind) {
    showing_ = kind;
    shownFor_ = 0;
    rewardRaised_ = false;
}

void Ads::closeAdvert() {
    showing_ = Showing::None;
}

void Ads::closeButton(Vec2 screen, Vec2& min, Vec2& max) {
    // On a 1280 by 720 screen the side is 64.8, so the button spans x 1199.2 to 1264 and y 16 to
    // 80.8. The floor of 48 applies below a height of about 533.
    float side = std::max(48.0f, screen.y * 0.09f);
    min = {screen.x - side - 16, 16};
    max = {screen.x - 16, 16 + side};
}

void Ads::update(World& world) {
    // Unscaled time, so adverts load and run at their own pace whatever the game's time scale.
    double dt = world.time().unscaledDeltaTime;
    auto answer = [&](AdUnit& u) {
        if (u.state_ != AdUnit::State::Loading)
            return;
        u.waited_ += dt;
        // The small margin absorbs rounding: ten steps of 0.1 add up to slightly less than 1 and
        // would otherwise cost another frame.
        if (u.waited_ + 1e-9 < settings.loadDelay)
            return;
        u.state_ = settings.noFill ? AdUnit::State::Failed : AdUnit::State::Loaded;
        if (settings.noFill)
            world.log().info("advert not filled: " + u.unitId);
    };
    std::erase_if(banners_, [](const auto& w) { return w.expired(); });
    std::erase_if(interstitials_, [](const auto& w) { return w.expired(); });
    for (auto& w : banners_)
        if (auto b = w.lock(); b && !b->destroyed())
            answer(*b);
    for (auto& w : interstitials_)
        if (auto i = w.lock()) {
            answer(*i);
            // The request is a flag apart from state_, so a caller that shows an advert and at
            // once loads the next still gets the first one shown. Clearing it here presents it
            // once.
            if (std::exchange(i->showRequested_, false))
                present(Showing::Interstitial);
        }
    // Handled after the interstitials, so when both are requested in one frame the video is the
    // one that stays.
    if (video_) {
        answer(*video_);
        if (std::exchange(video_->showRequested_, false))
            present(Showing::RewardedVideo);
    }

    if (showing_ == Showing::None)
        return;
    shownFor_ += dt;
    // Checked before the close button: a press in the very frame the video reaches its end still
    // earns the reward. The flag keeps later frames from raising it again while the video remains
    // on screen.
    if (showing_ == Showing::RewardedVideo && !rewardRaised_ &&
        shownFor_ + 1e-9 >= settings.videoLength) {
        rewardRaised_ = true;
        video_->rewarded(settings.reward);
    }
    if (world.input().pointerDown()) {
        Vec2 lo, hi, p = world.input().pointer();
        // Uses the size from the last paint(), or 1280 by 720 before the first, so the area tested
        // matches the button drawn.
        closeButton(screen_, lo, hi);
        if (p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y)
            closeAdvert();
    }
}

namespace {

void quad(UiBatch& batch, Vec2 lo, Vec2 hi, Color c) {
    UiQuad q;
    q.corners[0] = {lo.x, lo.y};
    q.corners[1] = {hi.x, lo.y};
    q.corners[2] = {hi.x, hi.y};
    q.corners[3] = {lo.x, hi.y};
    q.uvs[0] = {0, 0};
    q.uvs[1] = {1, 0};
    q.uvs[2] = {1, 1};
    q.uvs[3] = {0, 1};
    q.color = c;
    batch.add(q);
}

void text(UiBatch& batch, const std::string& s, Vec2 lo, Vec2 hi, float pixels, Color c) {
    UiText t;
    t.text = s;
    t.fontPixels = pixels;
    t.color = c;
    t.origin = lo;
    t.axisX = {hi.x - lo.x, 0};
    t.axisY = {0, hi.y - lo.y};
    t.alignX = 1;
    t.alignY = 1;
    t.wrap = false;
    batch.add(t);
}

} // namespace

void Ads::paint(UiBatch& batch) {
    screen_ = {static_cast<float>(batch.width), static_cast<float>(batch.height)};
    Vec2 screen = screen_;
    // A height of 720 gives 1.5, so a 320 by 50 banner is drawn 480 by 75; below 480 the factor
    // stays 1.
    float dp = std::max(1.0f, screen.y / 480.0f); // a phone's density on a window of this height
    for (auto& w : banners_) {
        auto b = w.lock();
        if (!b || !b->visible())
            continue;
        Vec2 size = b->size * dp;
        float x = (screen.x - size.x) / 2;
        float y = b->position == BannerView::Position::Top ? 0 : screen.y - size.y;
        quad(batch, {x, y}, {x + size.x, y + size.y}, {0.95f, 0.95f, 0.9f, 1});
        // Inset by two pixels, which leaves the lighter quad behind it as a border.
        quad(batch, {x + 2, y + 2}, {x + size.x - 2, y + size.y - 2}, {0.16f, 0.45f, 0.75f, 1});
        text(batch, "Anúncio de teste", {x, y}, {x + size.x, y + size.y}, size.y * 0.42f,
             {1, 1, 1, 1});
    }
    if (showing_ == Showing::None)
        return;
    bool video = showing_ == Showing::RewardedVideo;
    quad(batch, {0, 0}, screen,
         video ? Color{0.08f, 0.1f, 0.16f, 1} : Color{0.12f, 0.12f, 0.12f, 1});
    text(batch, video ? "Vídeo com recompensa" : "Anúncio de teste", {0, screen.y * 0.3f},
         {screen.x, screen.y * 0.45f}, screen.y * 0.08f, {1, 1, 1, 1});
    double length = video ? settings.videoLength : settings.interstitialLength;
    // Rounded up, so 4.2 s left reads 5 and the text changes only when the time has fully run out.
    int left = static_cast<int>(std::ceil(std::max(0.0, length - shownFor_)));
    std::string line =
        left > 0 ? (video ? "Recompensa em " : "Pode fechar em ") + std::to_string(left) + " s"
                 : (video ? "Recompensa garantida" : "Pode fechar");
    text(batch, line, {0, screen.y * 0.5f}, {screen.x, screen.y * 0.6f}, screen.y * 0.05f,
         {0.9f, 0.9f, 0.6f, 1});
    // The video's progress along the bottom.
    float done = static_cast<float>(std::clamp(shownFor_ / std::max(length, 1e-6), 0.0, 1.0));
    // At 6 s of a 15 s video the bar covers 0.4 of the width, 512 of 1280 pixels. The lower bound
    // on length avoids a division by zero.
    quad(batch, {0, screen.y - 8}, {screen.x * done, screen.y}, {0.95f, 0.75f, 0.2f, 1});
    Vec2 lo, hi;
    closeButton(screen, lo, hi);
    quad(batch, lo, hi, {0.85f, 0.85f, 0.85f, 1});
    text(batch, "X", lo, hi, (hi.y - lo.y) * 0.6f, {0.1f, 0.1f, 0.1f, 1});
}

} // namespace tg
