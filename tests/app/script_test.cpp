// Input scripts: what a line may say, and when its actions reach the game.
#include <gtest/gtest.h>

#include <fstream>

#include "app/script.h"
#include "support/fixtures.h"

using namespace tg;

namespace {

// Tests input scripts in two stages: parseScript turns text into a list of actions or a single
// error, and ScriptPlayer, added to the world as a system, carries the actions out as game time
// reaches them. The parsing tests need no game; the playback tests step frames by hand and look at
// the saved money or the key states.
TEST(ScriptLines, EachBrokenLineIsAnErrorWithItsFileAndLine) {
    struct Case {
        const char* text;
        std::string error; // after "s.txt:"
    } cases[] = {
        {"at 1 tap nosuchkey\n", "1: \"tap\": unknown key \"nosuchkey\" (keys: a-z, 0-9, up,"},
        {"# note\nat 1 tap e tap e\n", "2: one action a line: put \"tap e\" on a line of its own"},
        {"at 1 hold w 2 tap e\n", "1: one action a line: put \"tap e\" on a line of its own"},
        {"at 1 quit now\n", "1: one action a line: put \"now\" on a line of its own"},
        {"at nan tap e\n", "1: \"at\" needs a time in seconds"},
        {"wait inf\n", "1: \"wait\" needs a number of seconds"},
        {"at 1 jump\n", "1: unknown action \"jump\""},
        {"print\n", "1: \"print\" needs an object path"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Script s = parseScript(c.text, "s.txt");
        EXPECT_EQ(s.error.rfind("s.txt:" + c.error, 0), 0u) << s.error;
        // One bad line voids the whole script, so no part of it can be played.
        EXPECT_TRUE(s.actions.empty());
    }
    test::TempDir dir;
    EXPECT_EQ(loadScript(dir.path().string()).error,
              dir.path().string() + ": is a folder, not a script");
}

TEST(ScriptLines, LetterKeysInAnyCaseAndTextKeepsItsSpaces) {
    // The typed text has an extra space before it and one after it; both are dropped, while the
    // space inside the name stays.
    Script s = parseScript(
        "at 1 tap E\nhold Up 2\ntype Canvas/Nome  Ana Maria \nprint Caminhao position\n", "s.txt");
    ASSERT_EQ(s.error, "");
    ASSERT_EQ(s.actions.size(), 4u);
    EXPECT_EQ(s.actions[0].target, "e") << "the hint shows the key as \"E\"";
    EXPECT_EQ(s.actions[1].target, "up");
    EXPECT_EQ(s.actions[2].argument, "Ana Maria");
    EXPECT_EQ(s.actions[3].kind, ScriptAction::Kind::Print);
    EXPECT_EQ(s.actions[3].operation, "position");
}

TEST(ScriptPlayback, AnActionAtTimeZeroActsOnTheLoadedState) {
    test::GameFixture game;
    game.prefs().setFloat("Dinheiro", -100);
    game.restart();
    // Starting from the saved -100, the call adds 4100 and must give 4000; acting before the saved
    // money was loaded would give another sum.
    ScriptPlayer player(parseScript("at 0 call Dinheiro VIAGEM4100\n", "s.txt"));
    game.world().addSystem(&player);
    ASSERT_EQ(game.engine().scenes().loadNow("Estrada"), "");
    game.frames(3);
    // The player is declared after the game and so is destroyed first; it must be taken out before
    // the world is left with a dangling pointer.
    game.world().removeSystem(&player);
    EXPECT_EQ(game.prefs().getFloat("Dinheiro"), 4000);
}

TEST(ScriptPlayback, ManyActionsAtOneTimeAllLandInThatFrame) {
    // Each line is taken once: a 10 MB script of taps is read and played in one pass.
    const int n = 100000;
    std::string text = "at 0.5\n";
    // Lines without a time of their own share the 0.5 above; even ones hold space, odd ones tap e.
    for (int i = 0; i < n; ++i)
        text += i % 2 ? "tap e\n" : "hold space 0.25\n";
    test::GameFixture game;
    game.loadScene(R"({ "objects": [ { "id": "a" } ] })");
    ScriptPlayer player(parseScript(text, "s.txt"));
    game.world().addSystem(&player);
    Input& in = game.world().input();
    // Two frames of 0.25 s, at t = 0 and 0.25, so nothing is due yet.
    game.run(0.5, 0.25f);
    EXPECT_FALSE(in.getKey("e"));
    game.frames(1, 0.25f); // t = 0.5
    EXPECT_TRUE(in.getKeyDown("e"));
    EXPECT_TRUE(in.getKeyDown("space"));
    // The holds began at 0.5 and last 0.25 s, so they end in the same frame that releases the
    // taps.
    game.frames(1, 0.25f); // t = 0.75: the taps are let go, the holds end
    EXPECT_TRUE(in.getKeyUp("e"));
    EXPECT_TRUE(in.getKeyUp("space"));
    game.world().removeSystem(&player);
}

} // namespace
