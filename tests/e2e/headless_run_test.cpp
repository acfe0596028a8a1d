// The executable as a user runs it: a headless script, the store across two runs, the scene checker.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sys/wait.h>

#include "support/fixtures.h"

namespace {

struct GameRun {
    int code;
    std::string out;
};

GameRun game(const std::string& args) {
    std::string cmd = std::string(TG_GAME_BINARY) + " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    std::array<char, 4096> buf;
    while (size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    int status = pclose(p);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

struct HeadlessRunTest : ::testing::Test {
    tg::test::TempDir dir;
    std::string prefs() const { return dir.file("prefs.db"); }
    std::string script(const std::string& text) {
        std::string path = dir.file("script.txt");
        std::ofstream(path) << text;
        return path;
    }
};

TEST_F(HeadlessRunTest, MoneyEarnedInOneRunIsThereInTheNext) {
    std::string s = script("at 1 tap e\nat 2 click Canvas/BotaoViagem\nwait 0.5\ncall Dinheiro PEDAGIO100\n");
    GameRun first = game("--headless --seconds 3 --script " + s + " --prefs " + prefs() + " --print-prefs");
    ASSERT_EQ(first.code, 0) << first.out;
    EXPECT_TRUE(has(first.out, "text Canvas/Dinheiro: R$\u00A00\n")) << first.out;
    EXPECT_TRUE(has(first.out, "text Canvas/Dinheiro: R$\u00A010.000\n")) << first.out;
    EXPECT_TRUE(has(first.out, "text Canvas/Dinheiro: R$\u00A014.000\n")) << first.out;
    EXPECT_TRUE(has(first.out, "Dinheiro float 14000\n")) << first.out;
    EXPECT_TRUE(has(first.out, "roda7 int 0\n")) << first.out;

    GameRun second = game("--headless --seconds 0.1 --prefs " + prefs());
    ASSERT_EQ(second.code, 0) << second.out;
    EXPECT_TRUE(has(second.out, "text Canvas/Dinheiro: R$\u00A014.000\n")) << second.out;
}

TEST_F(HeadlessRunTest, TheSameSeedAndScriptGiveTheSameRun) {
    std::string s = script("at 0.5 tap e\nat 1 tap t\n");
    GameRun a = game("--headless --seconds 2 --seed 9 --script " + s + " --prefs " + dir.file("a.db") + " --print-prefs");
    GameRun b = game("--headless --seconds 2 --seed 9 --script " + s + " --prefs " + dir.file("b.db") + " --print-prefs");
    EXPECT_EQ(a.code, 0);
    EXPECT_EQ(a.out, b.out);
}

TEST_F(HeadlessRunTest, BrokenInputIsReportedWithExitCode2) {
    std::string bad = dir.file("bad.json");
    std::ofstream(bad) << R"({"objects":[{"id":"a","components":[{"type":"Probe"}]}]})";
    std::string good = std::string(TG_SOURCE_DIR) + "/assets/scenes/Inicio.json";

    GameRun check = game("--check " + good + " " + bad);
    EXPECT_EQ(check.code, 2);
    EXPECT_TRUE(has(check.out, bad + ": object \"a\", field \"components[0]\": unknown component type \"Probe\""))
        << check.out;
    EXPECT_FALSE(has(check.out, good));
    EXPECT_EQ(game("--check " + good).code, 0);
    std::string badAsset = dir.file("bad-asset.json");
    std::ofstream(badAsset) << R"({"objects":[{"id":"a","components":[{"type":"MeshRenderer","mesh":"Nada"}]}]})";
    GameRun assets = game("--check " + badAsset);
    EXPECT_EQ(assets.code, 2);
    EXPECT_TRUE(has(assets.out, "field \"MeshRenderer.mesh\": no mesh \"Nada\"")) << assets.out;

    EXPECT_EQ(game("--headless --scene " + bad + " --prefs " + prefs()).code, 2);
    GameRun badScript = game("--headless --script " + script("at 1 jump\n") + " --prefs " + prefs());
    EXPECT_EQ(badScript.code, 2);
    EXPECT_TRUE(has(badScript.out, "script.txt:1: unknown action \"jump\"")) << badScript.out;
    EXPECT_EQ(game("--frobnicate").code, 2);
}

} // namespace
