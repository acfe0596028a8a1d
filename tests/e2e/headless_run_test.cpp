// The executable as a user runs it: a headless script, the store across two runs, the scene
// checker.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <vector>

#include "support/fixtures.h"
#include "support/game_process.h"

namespace {

using tg::test::GameRun;

// Passes the arguments on unchanged, so a test that wants its own store must name it with --prefs.
GameRun game(const std::string& args) {
    return tg::test::runGame(args);
}

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The temporary folder holds the store and script of one test, so launches share money only where
// they are given the same --prefs path.
struct HeadlessRunTest : ::testing::Test {
    tg::test::TempDir dir;
    std::string prefs() const { return dir.file("prefs.db"); }
    // There is one script file per test: a second call replaces the text of the first, so a launch
    // must be over before the next script is written.
    std::string script(const std::string& text) {
        std::string path = dir.file("script.txt");
        std::ofstream(path) << text;
        return path;
    }
};

// The balance goes from 0 to 10000 with the tap at 1 second, and the trip click and the PEDAGIO100
// call together add 4000. "wait 0.5" puts the call at 2.5 seconds, inside the 3 second run.
TEST_F(HeadlessRunTest, MoneyEarnedInOneRunIsThereInTheNext) {
    std::string s =
        script("at 1 tap e\nat 2 click Canvas/BotaoViagem\nwait 0.5\ncall Dinheiro PEDAGIO100\n");
    GameRun first = game("--headless --scene Estrada --seconds 3 --script " + s + " --prefs " +
                         prefs() + " --print-prefs");
    ASSERT_EQ(first.code, 0) << first.both();
    EXPECT_TRUE(has(first.both(), "text Canvas/Dinheiro: R$\u00A00\n")) << first.both();
    EXPECT_TRUE(has(first.both(), "text Canvas/Dinheiro: R$\u00A010.000\n")) << first.both();
    EXPECT_TRUE(has(first.both(), "text Canvas/Dinheiro: R$\u00A014.000\n")) << first.both();
    EXPECT_TRUE(has(first.both(), "Dinheiro float 14000\n")) << first.both();
    EXPECT_TRUE(has(first.both(), "roda7 int 0\n")) << first.both();

    // No script this time, so the 14000 can only come from the store the first run left.
    GameRun second = game("--headless --scene Estrada --seconds 0.1 --prefs " + prefs());
    ASSERT_EQ(second.code, 0) << second.both();
    EXPECT_TRUE(has(second.both(), "text Canvas/Dinheiro: R$\u00A014.000\n")) << second.both();
}

// The amounts in the story form one running balance: 30000 - 25000 = 5000, + 6200 = 11200, - 150 =
// 11050, - 520 = 10530, - 100 = 10430, which is the figure stored at the end. A change to one
// price shifts all the later beats.
TEST_F(HeadlessRunTest, TheDemoTellsItsStoryOnAStoreOfItsOwn) {
    // This folder is deliberately not created. HOME and XDG_DATA_HOME point into it, so if it
    // exists after the demo, something was written where a player's own files would go. TMPDIR
    // points at the test's folder instead, where the demo's store is expected.
    std::string home = dir.file("home");
    GameRun demo = tg::test::runCommand(
        std::string(TG_SOURCE_DIR) + "/scripts/demo '" + TG_GAME_BINARY + "'",
        "HOME=" + home + " XDG_DATA_HOME=" + home + "/.local/share TMPDIR=" + dir.path().string() +
            " TRUCKGAME_DEMO_PACE=0");
    ASSERT_EQ(demo.code, 0) << demo.both();
    // The story's beats, in order, each from what the game printed.
    const std::string beats[] = {
        "scene Inicio",
        "player's name: Motorista",
        "scene Menu",
        "scene Carregando",
        "scene Mapa",
        "scene Garagem",
        "money: R$\u00A030.000 (+10000)",
        "money: R$\u00A05.000 (-25000)",
        "bought vehicle 2",
        "GPS route planned: (50, 0) > (100, 0) > (100, 50)",
        "traffic: 5 vehicles spawned in town",
        "GPS re-planned from here: (150, 0) > (200, 0) > (200, 50)",
        "money: R$\u00A011.200 (+6200)",
        "GPS switched off: arrived",
        "money: R$\u00A011.050 (-150)",
        "truck at x 20 m, z -2 m",
        "\"Multado\": fined at the speed camera",
        "money: R$\u00A010.530 (-520)",
        "toll plaza: the barrier opens for the truck",
        "money: R$\u00A010.430 (-100)",
        "toll plaza: through, the barrier shuts",
        "car \"carro1\" waits at the red light",
        "car \"carro1\" drives on",
        "stored: Dinheiro = 10430",
        "--- the store of this demo: " + dir.path().string() + "/truckgame-demo.",
    };
    // Each search starts where the last beat was found, which enforces the order. When a beat is
    // missing the position stays put, so the later beats are still checked and the failure names
    // only what is really absent.
    size_t at = 0;
    for (const std::string& beat : beats) {
        size_t found = demo.out.find(beat, at);
        EXPECT_NE(found, std::string::npos) << "in order: " << beat << "\n" << demo.out;
        at = found == std::string::npos ? at : found;
    }
    EXPECT_TRUE(has(demo.out, "Your own saved game is not touched.")) << demo.out;
    EXPECT_FALSE(std::filesystem::exists(home)) << "the player's store is never made by the demo";
    // The last mention is taken, and it must exist before the path is cut out of it.
    size_t store = demo.out.rfind("--- the store of this demo: ");
    ASSERT_NE(store, std::string::npos);
    // 28 is the length of the searched text with its final space; the path runs from there to the
    // end of the line.
    std::string path = demo.out.substr(store + 28);
    path = path.substr(0, path.find('\n'));
    EXPECT_TRUE(std::filesystem::is_regular_file(path)) << path;
}

// Each run needs a fresh store of its own. With a shared one the second run would start with the
// money earned by the first and its output would differ.
TEST_F(HeadlessRunTest, TheSameSeedAndScriptGiveTheSameRun) {
    std::string s = script("at 0.5 tap e\nat 1 tap t\n");
    GameRun a = game("--headless --scene Estrada --seconds 2 --seed 9 --script " + s + " --prefs " +
                     dir.file("a.db") + " --print-prefs");
    GameRun b = game("--headless --scene Estrada --seconds 2 --seed 9 --script " + s + " --prefs " +
                     dir.file("b.db") + " --print-prefs");
    EXPECT_EQ(a.code, 0);
    EXPECT_EQ(a.out, b.out);
    EXPECT_EQ(a.err, b.err);
}

TEST_F(HeadlessRunTest, BrokenInputIsReportedWithExitCode2) {
    std::string bad = dir.file("bad.json");
    // The JSON is well formed and only the component type is unknown, so this tests the checker's
    // own rules and not the parser.
    std::ofstream(bad) << R"({"objects":[{"id":"a","components":[{"type":"Probe"}]}]})";
    std::string good = std::string(TG_SOURCE_DIR) + "/assets/scenes/Estrada.json";

    // One broken file among good ones is enough for exit code 2.
    GameRun check = game("--check " + good + " " + bad);
    EXPECT_EQ(check.code, 2);
    EXPECT_TRUE(
        has(check.both(),
            bad + ": object \"a\", field \"components[0]\": unknown component type \"Probe\""))
        << check.both();
    // A scene that passes is not mentioned, so the output names only what needs mending.
    EXPECT_FALSE(has(check.both(), good));
    EXPECT_EQ(game("--check " + good).code, 0);
    std::string badAsset = dir.file("bad-asset.json");
    // Here the component type is known but the mesh it names does not exist, which the checker
    // must report as well.
    std::ofstream(badAsset)
        << R"({"objects":[{"id":"a","components":[{"type":"MeshRenderer","mesh":"Nada"}]}]})";
    GameRun assets = game("--check " + badAsset);
    EXPECT_EQ(assets.code, 2);
    EXPECT_TRUE(has(assets.both(), "field \"MeshRenderer.mesh\": no mesh \"Nada\""))
        << assets.both();

    // The same scene is also refused when it is run rather than checked.
    EXPECT_EQ(game("--headless --scene " + bad + " --prefs " + prefs()).code, 2);
    GameRun badScript =
        game("--headless --script " + script("at 1 jump\n") + " --prefs " + prefs());
    EXPECT_EQ(badScript.code, 2);
    EXPECT_TRUE(has(badScript.both(), "script.txt:1: unknown action \"jump\"")) << badScript.both();
    EXPECT_EQ(game("--frobnicate").code, 2);
}

TEST_F(HeadlessRunTest, BadInputGetsOneClearLine) {
    std::string folder = dir.path().string();
    // The expected line need only be the start of the real one, so a case may stop before a part
    // that changes, as the list of scenes does.
    struct Case {
        std::string args, line; // the one line on stderr
    } cases[] = {
        {"--seconds inf",
         "truckgame: --seconds needs a number of seconds above 0 and at most 1000000, not \"inf\""},
        // The list of scenes grows with the game; its start is enough.
        {"--scene Nada", "truckgame: no scene \"Nada\" (scenes: Carregando, "},
        {"--scene " + folder, "truckgame: " + folder + ": is a folder, not a scene file"},
        {"--script " + folder, "truckgame: " + folder + ": is a folder, not a script"},
        {"--script " + script("at 1 tap nosuchkey\n"),
         "truckgame: " + dir.file("script.txt") + ":1: \"tap\": unknown key"},
        {"--prefs " + folder + "/no/such/p.db", "truckgame: --prefs " + folder +
                                                    "/no/such/p.db: the folder " + folder +
                                                    "/no/such does not exist"},
        {"--prefs " + folder, "truckgame: --prefs " + folder + ": is a folder, not a store file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        // Cases about --prefs bring their own; the others are given the test's store so that no
        // run falls back to the default one.
        bool ownPrefs = c.args.find("--prefs") != std::string::npos;
        GameRun r = game("--headless " + c.args + (ownPrefs ? "" : " --prefs " + prefs()));
        EXPECT_EQ(r.code, 2);
        // Nothing on stdout means the input was refused before the game printed its first line.
        EXPECT_EQ(r.out, "");
        // rfind with position 0 can only match at the very start, so this reads as "starts with";
        // a mismatch gives npos.
        EXPECT_EQ(r.err.rfind(c.line, 0), 0u) << r.err;
        // Exactly one line break: the message is a single line and nothing follows it.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
    EXPECT_FALSE(std::filesystem::exists(folder + "/no")) << "a folder the user named is not made";
    // A shipped scene may also be named with its .json ending.
    GameRun named = game("--headless --scene Estrada.json --seconds 0.1 --prefs " + prefs());
    EXPECT_EQ(named.code, 0) << named.both();
    EXPECT_TRUE(has(named.out, "text Canvas/Dinheiro: R$")) << named.out;
}

TEST_F(HeadlessRunTest, TracesAndPrintsShowTheSceneInOrder) {
    // The GPS test scene draws its route when the GPS has loaded; the driving scene's truck drives.
    std::string gps = script("at 3 print LineRenderer LineRenderer.positions\n"
                             "print Sol Light.enabled\n"
                             "print Sol\n"
                             "click Nada\n"
                             "print Sol position\n");
    // The run goes on a little past 3 seconds so that the prints at second 3 are reached.
    GameRun route = game("--headless --scene TesteGPS --seconds 3.1 --trace 'Line*' --script " +
                         gps + " --prefs " + prefs());
    ASSERT_EQ(route.code, 0) << route.both();
    EXPECT_TRUE(has(route.out, "[    0.000] active LineRenderer: created on\n")) << route.out;
    EXPECT_FALSE(has(route.out, "active Sol")) << "the pattern limits the trace";
    // The script lines without "at" share the time 3.000 and appear in script order. The click on
    // a missing object only warns: the print after it still runs and the exit code stays 0.
    const std::string lines[] = {
        "[    3.000] print LineRenderer LineRenderer.positions: [[0, 0, 60], [50, 0, 60], [50, 0, "
        "120]]\n",
        "[    3.000] print Sol Light.enabled: true\n",
        "[    3.000] print Sol: on, position [0, 0, 0], components Transform, Light\n",
        "[    3.000] warning: script: no switched-on object \"Nada\"\n",
        "[    3.000] print Sol position: [0, 0, 0]\n",
    };
    size_t at = 0;
    for (const std::string& l : lines) {
        size_t found = route.out.find(l, at);
        EXPECT_NE(found, std::string::npos) << "in order on stdout: " << l << route.out;
        at = found == std::string::npos ? at : found;
    }
    // An exact match, so this warning is all that stderr holds, while the search above has already
    // found it on stdout.
    EXPECT_EQ(route.err, lines[3]) << "warnings on stderr as well";

    // The throttle is held from 0 to 2 seconds and the speed is read as it ends, before the truck
    // has time to slow.
    std::string drive = script("at 0 hold w 2\nat 2 print Caminhao VehicleController.speed\n"
                               "print Canvas/Dica Text.enabled\n");
    GameRun truck = game("--headless --scene Estrada --seconds 2.1 --trace active --script " +
                         drive + " --prefs " + prefs());
    ASSERT_EQ(truck.code, 0) << truck.both();
    EXPECT_TRUE(has(truck.out, "[    0.000] active Caminhao: created on\n")) << truck.out;
    EXPECT_TRUE(has(truck.out, "[    2.000] print Canvas/Dica Text.enabled: true\n")) << truck.out;
    size_t speedAt = truck.out.find("print Caminhao VehicleController.speed: ");
    ASSERT_NE(speedAt, std::string::npos) << truck.out;
    // 40 is the length of the searched text with the space after the colon, so stod starts at the
    // number.
    double kmh = std::stod(truck.out.substr(speedAt + 40));
    EXPECT_GT(kmh, 5) << "two seconds on the throttle";
}

} // namespace

// One second in steps of 0.05 makes the 20 frames expected below.
TEST_F(HeadlessRunTest, StatsEndTheRunWithTheFrameCountAndEachPartsTimes) {
    GameRun run =
        game("--headless --scene Estrada --seconds 1 --dt 0.05 --stats --prefs " + prefs());
    ASSERT_EQ(run.code, 0) << run.both();
    // From the last header to the end of the output each line must be a stats line, so anything
    // printed after the statistics fails the match below.
    size_t at = run.out.rfind("stats: 20 frames\n");
    ASSERT_NE(at, std::string::npos) << run.out;
    std::istringstream lines(run.out.substr(at));
    std::string line;
    // Drops the header with the frame count, which the search has already checked.
    std::getline(lines, line);
    const std::regex part(
        R"(stats: (\w+) +mean (\d+\.\d{3}) ms  p99 (\d+\.\d{3}) ms  max (\d+\.\d{3}) ms)");
    std::vector<std::string> names;
    while (std::getline(lines, line)) {
        std::smatch m;
        // This has to stop the test: without a match the groups are empty and stod would throw.
        ASSERT_TRUE(std::regex_match(line, m, part)) << line;
        names.push_back(m[1]);
        double mean = std::stod(m[2]), p99 = std::stod(m[3]), max = std::stod(m[4]);
        // The times are rounded to three decimals, which can make two of them equal but cannot
        // swap their order, so "at most" still holds.
        EXPECT_LE(mean, max) << line;
        EXPECT_LE(p99, max) << line;
    }
    // Compares names, number and order of the parts at once.
    EXPECT_EQ(names, (std::vector<std::string>{"logic", "physics", "render"}));
}
