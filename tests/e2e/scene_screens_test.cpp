// Every shipped scene as the player first sees it, drawn on SDL's offscreen driver: not a blank
// screen, and its money on screen where the scene shows money.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>

#include "platform/core/files.h"
#include "platform/render/material.h"
#include "platform/render/window_fixture.h"
#include "support/fixtures.h"
#include "support/game_process.h"

namespace {

std::vector<std::string> shippedScenes() {
    std::vector<std::string> names;
    for (const auto& e :
         std::filesystem::directory_iterator(std::string(TG_SOURCE_DIR) + "/assets/scenes"))
        if (e.path().extension() == ".json")
            names.push_back(e.path().stem().string());
    // A directory listing has no fixed order; sorting keeps the tests in the same order on each
    // machine.
    std::sort(names.begin(), names.end());
    return names;
}

bool showsMoney(const std::string& scene) {
    // A file that cannot be read counts as a scene without money, which skips the second half of
    // the test.
    std::string text =
        tg::readTextFile(std::string(TG_SOURCE_DIR) + "/assets/scenes/" + scene + ".json")
            .value_or("");
    return std::regex_search(text, std::regex(R"("type"\s*:\s*"Dinheiro")"));
}

// One test per scene name. shoot() returns false in two ways: with `skipped` filled when no window
// can be opened, or with it empty after a failure that has already been recorded.
struct SceneScreens : ::testing::TestWithParam<std::string> {
    tg::test::TempDir dir;
    // The window at one second of game time, in ten frames; `script` plays before it.
    bool shoot(const std::string& name, const std::string& script, tg::Texture& png) {
        std::string shot = dir.file(name + ".png"), input = dir.file(name + ".txt");
        std::ofstream(input) << script;
        // Each shot has a store named after it, so the second starts from nothing just as the
        // first did. Unsetting the display variables keeps the run off a real desktop.
        tg::test::GameRun r = tg::test::runGame(
            "--scene " + GetParam() + " --screenshot " + shot + " --at 1 --dt 0.1 --script " +
                input + " --prefs " + dir.file(name + ".db"),
            "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy "
            "MESA_SHADER_CACHE_DISABLE=true");
        // A developer's machine without a usable window skips the test, but in CI the same problem
        // falls through and fails.
        if (r.code != 0 && !tg::test::inCi() && r.both().find("no window") != std::string::npos) {
            skipped = r.both();
            return false;
        }
        EXPECT_EQ(r.code, 0) << r.both();
        std::ifstream in(shot, std::ios::binary);
        EXPECT_TRUE(png.loadImage({std::istreambuf_iterator<char>(in), {}})) << r.both();
        return png.width > 0;
    }
    std::string skipped;
};

TEST_P(SceneScreens, IsNotBlankAndShowsItsMoney) {
    tg::Texture first;
    if (!shoot("primeiro", "", first)) {
        // GTEST_SKIP returns from the function it stands in, so it has to be here and not inside
        // shoot().
        if (!skipped.empty())
            GTEST_SKIP() << skipped;
        return;
    }
    // Not one flat colour: many distinct colours, from dark to light.
    std::set<int> colours;
    float darkest = 1, lightest = 0;
    for (int y = 0; y < first.height; y += 2)
        for (int x = 0; x < first.width; x += 2) {
            tg::Color c = first.pixel(x, y);
            // Each channel is cut to 0..15 and packed into four bits, so near shades count as one
            // colour. For (1, 0.5, 0) that is 15, 7 and 0, packed as 3952.
            colours.insert(int(c.r * 15) << 8 | int(c.g * 15) << 4 | int(c.b * 15));
            // The weights add up to 1, so brightness stays between 0 and 1 like the channels.
            float l = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
            darkest = std::min(darkest, l);
            lightest = std::max(lightest, l);
        }
    EXPECT_GE(colours.size(), 16u);
    EXPECT_GT(lightest - darkest, 0.4f);
    if (!showsMoney(GetParam()))
        return;

    // The same second with R$ 10.000 more: only the money's text changes, and it shows.
    tg::Texture richer;
    ASSERT_TRUE(shoot("rico", "at 0.2 tap e\n", richer));
    ASSERT_EQ(richer.width, first.width);
    // The box starts inside out, so the first changed pixel sets all four sides.
    int changed = 0, left = first.width, right = 0, top = first.height, bottom = 0;
    for (int y = 0; y < first.height; ++y)
        for (int x = 0; x < first.width; ++x) {
            tg::Color a = first.pixel(x, y), b = richer.pixel(x, y);
            // Counts a pixel only if one channel moved by at least 0.2, which leaves out faint
            // differences between two renderings.
            if (std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) < 0.2f)
                continue;
            ++changed;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    // If no pixel changed, the box stays inside out and passes the two size checks, so this count
    // is what proves the text was drawn.
    EXPECT_GT(changed, 60) << "the money's text is drawn";
    // A change elsewhere on the screen would stretch the box. On a 1280x720 image it must stay
    // under 426 by 120 pixels.
    EXPECT_LT(right - left, first.width / 3) << "and nothing else changed";
    EXPECT_LT(bottom - top, first.height / 6) << "and nothing else changed";
}

// The folder is read when the tests are registered, so a new scene file gets its test without a
// change here. GoogleTest accepts only letters, digits and underscores in such names, which binds
// the scene file names too.
INSTANTIATE_TEST_SUITE_P(Shipped, SceneScreens, ::testing::ValuesIn(shippedScenes()),
                         [](const auto& info) { return info.param; });

} // namespace
