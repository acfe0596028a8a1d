// Damaged and hostile scene files: each ends in one clear line and exit code 2, never a crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/files.h"
#include "platform/scene/scene_loader.h"
#include "support/fixtures.h"
#include "support/game_process.h"

namespace {

namespace fs = std::filesystem;

// What the game said on either stream: each case's one line goes to one of them.
struct GameRun {
    int code;
    std::string out;
};

GameRun game(const std::string& args) {
    tg::test::GameRun run = tg::test::runGame(args);
    return {run.code, run.both()};
}

std::string badFile(const std::string& name) {
    return std::string(TG_SOURCE_DIR) + "/tests/platform/scene/bad/" + name;
}

struct Case {
    const char* file;
    const char* line; // what follows "<file>: "
};

// Every file in tests/platform/scene/bad/ has a row here.
const Case kCases[] = {
    // A number past a double's range stops the parser; it is reported like bad JSON.
    {"number_too_large.json", "not valid JSON ([json.exception.out_of_range.406] number overflow "
                              "parsing '1e400')"},
    // A double that a float cannot hold is a field error, not an infinity.
    {"number_too_large_for_float.json", "object \"a\", field \"position\": expected a number "
                                        "within the range of a float, found 1e+300"},
    // 100 000 nested lists: refused before anything walks them.
    {"nested_too_deep.json", "nested deeper than 256 levels"},
    // Deep but allowed: the message shows the start of the value, cut.
    {"deep_value_in_message.json", "object \"a\", field \"name\": expected a string, found "
                                   "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[..."},
    // Integers that would wrap to 0 or 1 in an int.
    {"layer_out_of_range.json", "object \"a\", field \"layer\": expected a whole number from "
                                "-2147483648 to 2147483647, found 4294967296"},
    {"enum_out_of_range.json", "object \"a\", field \"Image.imageType\": expected a whole number "
                               "from -2147483648 to 2147483647, found 4294967297"},
    {"point_index_out_of_range.json", "object \"p1\", field \"PointEdit.index\": expected a whole "
                                      "number from -2147483648 to 2147483647, found 4294967297"},
    {"type_not_a_string.json",
     "object \"a\", field \"components[0]\": a component needs a \"type\""},
    // A material written inline reads its name like any other field.
    {"material_name_not_a_string.json",
     "object \"a\", field \"MeshRenderer.materials[0].name\": expected a string, found 3"},
    // Children listed before their parents, 1001 levels: the engine's walks recurse.
    {"parent_chain_too_deep.json",
     "object \"o1001\", field \"parent\": more than 1000 levels below its root"},
    // The loop is found wherever the walk enters it; "d" hangs off it.
    {"parent_loop.json", "object \"a\", field \"parent\": an object cannot be its own ancestor"},
};

TEST(BadSceneFiles, EachIsOneClearLineAndExitCode2) {
    std::string all;
    for (const Case& c : kCases)
        all += " " + badFile(c.file);
    GameRun check = game("--check" + all);
    EXPECT_EQ(check.code, 2);
    std::string expected;
    for (const Case& c : kCases)
        expected += badFile(c.file) + ": " + c.line + "\n";
    EXPECT_EQ(check.out, expected);

    auto rows = std::distance(fs::directory_iterator(badFile("")), fs::directory_iterator());
    EXPECT_EQ(rows, static_cast<int>(std::size(kCases)))
        << "a file without a row, or a row without a file";
}

// A headless run and the road-graph packer (on a copy: it writes the file back) too.
TEST(BadSceneFiles, AHeadlessRunAndThePackerRefuseThemTheSameWay) {
    tg::test::TempDir dir;
    for (const Case& c : kCases) {
        GameRun run = game("--headless --seconds 0.1 --prefs " + dir.file("prefs.db") +
                           " --scene " + badFile(c.file));
        EXPECT_EQ(run.code, 2) << c.file;
        EXPECT_NE(run.out.find(badFile(c.file) + ": " + c.line + "\n"), std::string::npos)
            << run.out;

        std::string copy = dir.file(c.file);
        fs::copy_file(badFile(c.file), copy);
        GameRun pack = game("--pack-gps " + copy);
        EXPECT_EQ(pack.code, 2) << c.file;
        EXPECT_EQ(pack.out, copy + ": " + c.line + "\n");
        EXPECT_EQ(tg::readTextFile(copy), tg::readTextFile(badFile(c.file))) << "left as it was";
    }
}

// Chains of parents as long as a generated file could make are walked once, not once an
// object (that took minutes for 100 000): too deep is refused, a loop at the far end of one
// is found, and 1000 levels load.
TEST(BadSceneFiles, LongParentChainsAreWalkedOnce) {
    auto chain = [&](int n, bool loop) {
        std::ostringstream s;
        s << "{\"objects\": [{\"id\": \"o0\""
          << (loop ? ", \"parent\": \"o" + std::to_string(n - 1) + "\"" : "") << "}";
        for (int i = 1; i < n; ++i)
            s << ", {\"id\": \"o" << i << "\", \"parent\": \"o" << i - 1 << "\"}";
        s << "]}";
        return tg::Json::parse(s.str());
    };
    tg::test::GameFixture game;
    EXPECT_EQ(
        tg::buildScene(game.world(), chain(100000, false), "chain.json").error,
        "chain.json: object \"o1001\", field \"parent\": more than 1000 levels below its root");
    EXPECT_EQ(tg::buildScene(game.world(), chain(100000, true), "chain.json").error,
              "chain.json: object \"o0\", field \"parent\": an object cannot be its own ancestor");

    tg::BuiltScene built = tg::buildScene(game.world(), chain(1001, false), "chain.json");
    ASSERT_TRUE(built.ok()) << built.error;
    EXPECT_EQ(built.objects.back()->transform().root(), &built.objects.front()->transform());
}

} // namespace
