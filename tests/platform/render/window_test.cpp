// The game's window on SDL's offscreen driver: it fits the screen, keeps its shape, and goes full
// screen and back.
#include <gtest/gtest.h>

#include "window_fixture.h"

namespace {

TEST(Window, FitsTheScreenKeepingItsShapeAndTogglesFullScreen) {
    tg::test::useOffscreenVideo();
    tg::test::GameFixture game;
    tg::WindowOptions o;
    o.vsync = false;
    o.width = 12800; // wider than any screen
    o.height = 7200;
    std::string error = game.engine().openWindow(o);
    if (!error.empty() && !tg::test::inCi())
        GTEST_SKIP() << error;
    ASSERT_EQ(error, "");
    tg::Window& w = *game.engine().window();
    EXPECT_LT(w.width(), 12800);
    EXPECT_GT(w.width(), 0);
    EXPECT_NEAR(static_cast<double>(w.width()) / w.height(), 16.0 / 9.0, 0.01);
    EXPECT_FALSE(w.fullScreen());
    w.toggleFullScreen();
    EXPECT_TRUE(w.fullScreen());
    w.toggleFullScreen();
    EXPECT_FALSE(w.fullScreen());
}

} // namespace
