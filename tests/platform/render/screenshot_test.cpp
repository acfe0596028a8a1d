// truckgame --screenshot as a user runs it: no display at all, the driving scene, a PNG of the
// window.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/render/material.h"
#include "support/fixtures.h"
#include "support/game_process.h"
#include "window_fixture.h"

namespace {

using tg::test::GameRun;

GameRun game(const std::string& args) {
    // No X server and no sound card: the game must find its way to SDL's offscreen driver by itself
    // (and no shader cache: see window_fixture.h).
    GameRun r = tg::test::runGame(
        args, "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy "
              "MESA_SHADER_CACHE_DISABLE=true");
    r.out += r.err;
    return r;
}

TEST(Screenshot, TheDrivingSceneWithItsMoneyAndRewardButton) {
    tg::test::TempDir dir;
    std::string shot = dir.file("estrada.png");
    GameRun r =
        game("--scene Estrada --screenshot " + shot + " --at 0.5 --prefs " + dir.file("prefs.db"));
    if (r.code != 0 && !tg::test::inCi() && r.out.find("no window") != std::string::npos)
        GTEST_SKIP() << r.out;
    ASSERT_EQ(r.code, 0) << r.out;
    std::ifstream in(shot, std::ios::binary);
    tg::Texture png;
    ASSERT_TRUE(png.loadImage({std::istreambuf_iterator<char>(in), {}})) << r.out;
    EXPECT_EQ(png.width, 1280);
    EXPECT_EQ(png.height, 720);
    // "R$ 0" in white on the dark money panel (24..344, 20..72).
    int white = 0;
    for (int y = 20; y < 72; ++y)
        for (int x = 24; x < 344; ++x) {
            tg::Color c = png.pixel(x, y);
            white += c.r > 0.85f && c.g > 0.85f && c.b > 0.85f;
        }
    EXPECT_GT(white, 100) << "the money text is drawn";
    tg::Color button = png.pixel(30, 95);
    EXPECT_GT(button.g, button.r + 0.3f) << "the green reward button";
}

TEST(Screenshot, ARunAsLongAsTheShotsTimeTakesItsLastFrame) {
    tg::test::TempDir dir;
    std::string shot = dir.file("fim.png");
    GameRun r = game("--screenshot " + shot + " --at 1.5 --seconds 1.5 --dt 0.5 --prefs " +
                     dir.file("prefs.db"));
    if (r.code != 0 && !tg::test::inCi() && r.out.find("no window") != std::string::npos)
        GTEST_SKIP() << r.out;
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_TRUE(std::filesystem::exists(shot)) << r.out;
}

TEST(Window, ClosingItQuitsAndCommitsTheStore) {
    tg::test::TempDir dir;
    std::string script = dir.file("fechar.txt");
    // The close request goes through SDL's own event queue, as the window's close button does.
    std::ofstream(script) << "at 0 call Dinheiro VIAGEM4100\nat 0 close\n";
    std::string prefs = dir.file("prefs.db");
    GameRun r = game("--scene Estrada --script " + script + " --prefs " + prefs + " --seconds 600");
    if (r.code != 0 && !tg::test::inCi() && r.out.find("no window") != std::string::npos)
        GTEST_SKIP() << r.out;
    EXPECT_EQ(r.code, 0) << r.out;
    GameRun stored = tg::test::runGame("--headless --seconds 0.02 --print-prefs --prefs " + prefs);
    EXPECT_NE(stored.out.find("Dinheiro float 4100\n"), std::string::npos) << stored.out;
}

TEST(Screenshot, FailsClearlyWhenNoPictureCanBeWritten) {
    tg::test::TempDir dir;
    struct Case {
        std::string args, message;
    } cases[] = {
        {"--screenshot /nonexistent/dir/x.png --at 0",
         "screenshot: cannot write /nonexistent/dir/x.png"},
        {"--screenshot " + dir.file("x.png") + " --at 3 --seconds 1",
         "screenshot: the game ended before 3 s"},
    };
    for (const Case& c : cases) {
        GameRun r = game(c.args + " --prefs " + dir.file("prefs.db"));
        if (!tg::test::inCi() && r.out.find("no window") != std::string::npos)
            GTEST_SKIP() << r.out;
        EXPECT_EQ(r.code, 1) << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
    }
}

} // namespace
