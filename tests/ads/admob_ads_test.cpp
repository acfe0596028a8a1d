// Adverts: requested at creation, shown from buttons; a video watched to the end pays 250, once.
#include <gtest/gtest.h>

#include "ads/admob_ads.h"
#include "platform/ads/ads.h"
#include "state/data_game.h"
#include "support/fixtures.h"

using namespace tg;

namespace {

// Runs the AdmobAds behaviour against the engine's own Ads service, with delays short enough to
// step through in game time. Settings go in first, then open() loads a scene holding one AdmobAds
// and gives its requests time to finish; after that the tests show, watch or close adverts and
// read the balance in DataGame::Result. That balance is static, so within a test it carries over
// from one video to the next. Showing takes effect on a later frame, which is why a frame is
// stepped before the state is read.
const char* kAdvertScene =
    R"({ "objects": [ { "id": "ads", "name": "Anuncios", "components": [ { "type": "AdmobAds" } ] } ] })";

struct Adverts : ::testing::Test {
    test::GameFixture game;
    Ads& ads() { return game.engine().ads(); }
    AdmobAds* admob() { return AdmobAds::Instance(game.world()); }

    // With a 0.5 s load, the 1 s stepped in open() and at the end of watch() is enough for an
    // advert to arrive; a 3 s video puts 2.0 s before its end and 3.1 s after it.
    void SetUp() override {
        ads().settings.loadDelay = 0.5;
        ads().settings.videoLength = 3;
        ads().settings.reward.amount = 7; // whatever the network says, the game pays 250
    }
    // A test that changes the advert settings for the first load must do so before this call,
    // since loading starts with the scene.
    void open() {
        game.loadScene(kAdvertScene);
        game.run(1); // loaded
    }
    // Shows the video and closes it after `seconds` on screen.
    void watch(double seconds) {
        admob()->ShowVideoRewarded();
        game.frames(1);
        // A failed ASSERT leaves only this helper, not the test that called it, so the caller's
        // own checks still run.
        ASSERT_EQ(ads().showing(), Ads::Showing::RewardedVideo);
        game.run(seconds);
        ads().closeAdvert();
        game.run(1); // the next video loads
    }
};

TEST_F(Adverts, ARewardedVideoPaysOnlyWhenWatchedToTheEnd) {
    open();
    ASSERT_EQ(ads().appId(), admob()->appId) << "initialised with the application's identifier";
    EXPECT_FALSE(admob()->appId.empty());
    EXPECT_TRUE(admob()->mBannerAd->visible()) << "the banner shows once loaded";
    EXPECT_EQ(admob()->mBannerAd->position, BannerView::Position::Top);
    struct Case {
        const char* why;
        double watched;
        float paid;
    } cases[] = {
        {"closed early", 2.0, 0},
        {"watched to the end", 3.1, 250},
        {"a second one adds again, no cap", 3.5, 250},
    };
    // The cases share one scene and one balance, so each is measured as a difference: the third
    // starts at 250 and ends at 500.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        float before = DataGame::Result;
        watch(c.watched);
        EXPECT_EQ(DataGame::Result - before, c.paid);
    }
    EXPECT_EQ(DataGame::Result, 500);
}

TEST_F(Adverts, NoVideoLoadedShowsNothingAndStartsALoad) {
    ads().settings.noFill = true;
    open();
    RewardedVideo& video = *admob()->mRewardedAd;
    // Counted after the load made at creation, so the extra one below can only come from the
    // button press or what follows it.
    int loads = video.loadsStarted();
    admob()->ShowVideoRewarded();
    game.run(5);
    EXPECT_EQ(ads().showing(), Ads::Showing::None);
    EXPECT_EQ(video.loadsStarted(), loads + 1);
    EXPECT_EQ(DataGame::Result, 0);
    EXPECT_FALSE(admob()->mBannerAd->visible());
}

TEST_F(Adverts, TheInterstitialLogsAndShowsOnlyWhenLoaded) {
    ads().settings.loadDelay = 100; // nothing arrives
    open();
    // Holding the shared pointer keeps the first advert alive, so a new one cannot reuse its
    // address and fool the comparisons below.
    std::shared_ptr<InterstitialAd> first = admob()->mInterestitialAd;
    admob()->ShowInterestitial();
    EXPECT_TRUE(game.world().log().contains("Mostrou INTERSTITICIAL"));
    EXPECT_EQ(admob()->mInterestitialAd, first) << "no new request";
    EXPECT_EQ(first->loadsStarted(), 1);
    game.frames(1);
    EXPECT_EQ(ads().showing(), Ads::Showing::None);

    // The request made under the 100 s delay is still pending; with the delay at 0 it must count
    // as loaded after one frame.
    ads().settings.loadDelay = 0;
    game.frames(1);
    admob()->ShowInterestitial();
    game.frames(1);
    EXPECT_EQ(ads().showing(), Ads::Showing::Interstitial);
    EXPECT_NE(admob()->mInterestitialAd, first) << "the next one is requested at once";
    EXPECT_EQ(admob()->mInterestitialAd->loadsStarted(), 1);
}

// The player's own touches: the advert covers the menu, and its close button ends it early.
TEST_F(Adverts, TheAdvertTakesTheTouchesAndClosingEarlyPaysNothing) {
    game.loadScene(
        R"({ "objects": [ { "id": "ads", "name": "Anuncios", "components": [ { "type": "AdmobAds" } ] },
      { "id": "d", "name": "Dinheiro", "components": [ { "type": "Dinheiro" } ] },
      { "id": "c", "name": "Canvas", "components": [ { "type": "Canvas" } ] },
      { "id": "b", "name": "Tudo", "parent": "c", "components": [
          { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] }, { "type": "Image" },
          { "type": "Button", "onClick": [ { "target": { "ref": "d" }, "component": "Dinheiro", "operation": "ANUNCIO50" } ] } ] } ] })");
    game.run(1);
    // Press and release fall in separate frames, so the interface sees the pointer go down before
    // it comes up.
    auto touch = [&](Vec2 at) {
        game.world().input().pressPointer(at);
        game.frames(1);
        game.world().input().releasePointer(at);
        game.frames(1);
    };
    // The centre of a 1280 by 720 screen; the button's anchors stretch it over the whole canvas,
    // so it lies under this point.
    touch({640, 360});
    ASSERT_EQ(DataGame::Result, 30) << "the button under the advert works before it";
    admob()->ShowVideoRewarded();
    game.frames(1);
    touch({640, 360});
    EXPECT_EQ(DataGame::Result, 30) << "no touch goes through the advert";
    Vec2 lo, hi;
    Ads::closeButton({1280, 720}, lo, hi);
    touch((lo + hi) * 0.5f);
    EXPECT_EQ(ads().showing(), Ads::Showing::None);
    // Longer than the whole 3 s video, so a reward that was merely delayed would show up here.
    game.run(5);
    EXPECT_EQ(DataGame::Result, 30) << "closed early: no reward";
}

// The video object lasts the whole run; a behaviour of a scene left behind must not pay too.
TEST_F(Adverts, OneVideoPaysOnceHoweverOftenTheSceneWasLoaded) {
    open();
    open();
    open();
    // If each load left its subscriber behind there would be three, and one video would pay 750.
    EXPECT_EQ(ads().rewardedVideo()->subscribers(), 1u);
    watch(3.1);
    EXPECT_EQ(DataGame::Result, 250);
}

} // namespace
