// truckgame --screenshot as a user runs it: no display at all, the first scene, a PNG of the
// window.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sys/wait.h>

#include "platform/render/material.h"
#include "support/fixtures.h"
#include "window_fixture.h"

namespace {

struct GameRun {
    int code;
    std::string out;
};

GameRun game(const std::string& args) {
    // No X server and no sound card: the game must find its way to SDL's offscreen driver by itself
    // (and no shader cache: see window_fixture.h).
    std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy "
                      "MESA_SHADER_CACHE_DISABLE=true " +
                      std::string(TG_GAME_BINARY) + " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    std::array<char, 4096> buf;
    while (size_t n = fread(buf.data(), 1, buf.size(), p))
        out.append(buf.data(), n);
    int status = pclose(p);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

TEST(Screenshot, TheFirstSceneWithItsMoneyAndRewardButton) {
    tg::test::TempDir dir;
    std::string shot = dir.file("inicio.png");
    GameRun r = game("--screenshot " + shot + " --at 0.5 --prefs " + dir.file("prefs.db"));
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
