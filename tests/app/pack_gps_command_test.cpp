// The --pack-gps authoring command: PointEdit children packed into the GPS's stored points.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/pack_gps_command.h"
#include "navigation/gps.h"
#include "platform/core/files.h"
#include "support/fixtures.h"

using namespace tg;

namespace {

// a <-> b -> c under the GPS, stale stored points, and an object that must come through untouched.
const char* kScene = R"({
  "objects": [
    { "id": "gps", "name": "GPS", "components": [
        { "type": "GPS", "points": [ { "neighbours": [9] } ], "distanciadestino": 15 },
        { "type": "RouteDrawer" } ] },
    { "id": "a", "parent": "gps", "components": [
        { "type": "PointEdit", "index": 0, "position": [0, 0, 0], "neighbours": [ { "ref": "b" } ] } ] },
    { "id": "b", "parent": "gps", "components": [
        { "type": "PointEdit", "index": 1, "position": [10, 0, 0], "weight": 7,
          "neighbours": [ { "ref": "a" }, { "ref": "c" } ] } ] },
    { "id": "c", "parent": "gps", "components": [
        { "type": "PointEdit", "index": 2, "position": [20, 0, 5], "origin": { "ref": "b" } } ] },
    { "id": "outro", "name": "Outro", "position": [1, 2, 3] }
  ]
})";

// Replaces the first occurrence only. If the text to replace is absent, the test is marked as
// failed and the input comes back unchanged, so an edit to kScene cannot silently turn a
// broken-scene case into a valid one.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// Gives each test a game, whose registry the packer needs, and a temporary folder, so that
// packing, which rewrites its file in place, only touches a copy.
struct PackGpsTest : ::testing::Test {
    test::GameFixture game;
    test::TempDir dir;
    std::string file(const std::string& text) {
        std::string path = dir.file("cena.json");
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // the path is returned. Each call overwrites the same file name.
        std::ofstream(path) << text;
        return path;
    }
    // Returns the exit code and replaces err with all the command printed; a successful run prints
    // nothing.
    int pack(const std::string& path, std::string& err) {
        std::ostringstream out;
        int code = packGpsScene(game.engine().registry(), path, out);
        err = out.str();
        return code;
    }
    // Depends on the layout of kScene, where the GPS is the first component of the first object.
    static Json gpsOf(const Json& doc) { return doc["objects"][0]["components"][0]; }
};

} // namespace

TEST_F(PackGpsTest, RebuildsThePointsFromTheChildrenAndKeepsTheRest) {
    std::string path = file(kScene), err;
    ASSERT_EQ(pack(path, err), 0) << err;
    EXPECT_EQ(err, "");
    std::string text = *readTextFile(path);
    Json doc = Json::parse(text);
    // A point's place in the list is its index, and references become such places: b names a and
    // c, which gives [0, 2]. An absent weight or neighbour list becomes 0 or empty, the stale
    // neighbour 9 is gone, and origin is 0 even for c, which refers to b.
    Json expected = Json::parse(R"([
        { "origin": 0, "neighbours": [1], "position": [0, 0, 0], "weight": 0 },
        { "origin": 0, "neighbours": [0, 2], "position": [10, 0, 0], "weight": 7 },
        { "origin": 0, "neighbours": [], "position": [20, 0, 5], "weight": 0 } ])");
    EXPECT_EQ(gpsOf(doc)["points"], expected);
    EXPECT_EQ(gpsOf(doc)["distanciadestino"], 15);
    EXPECT_EQ(doc["objects"][4],
              Json::parse(R"({ "id": "outro", "name": "Outro", "position": [1, 2, 3] })"));
    // The parsed comparisons above ignore layout, so the raw text is checked as well: two-space
    // indentation, with "objects" still first.
    EXPECT_EQ(text.rfind("{\n  \"objects\"", 0), 0u) << "keys keep their order";

    // The packed scene loads and plans.
    ASSERT_EQ(game.engine().scenes().loadNow(path), "");
    game.frames(1);
    GPS* gps = game.world().findObjectOfType<GPS>();
    // Links are one-way, and the only path from a to c goes through b, hence three points.
    auto route = gps->FindRoute(&gps->pontos()[0], &gps->pontos()[2]);
    ASSERT_TRUE(route);
    EXPECT_EQ(route->size(), 3u);
}

TEST_F(PackGpsTest, RefusesWhatItCannotPackAndLeavesTheFileAlone) {
    struct Case {
        const char* why;
        std::string text;
        std::string error; // after "<file>: "
    };
    // Each row but the last two breaks kScene in a single respect, so the expected message can
    // only come from that change. The index row, for example, gives c index 1 although it is the
    // third child, number 2 counted from 0.
    const Case cases[] = {
        {"a child that is no road point",
         replaced(kScene, R"({ "id": "outro",)",
                  R"({ "id": "x", "parent": "gps" }, { "id": "outro",)"),
         "object \"gps\": child \"x\" has no PointEdit"},
        {"a missing neighbour",
         replaced(kScene, R"("neighbours": [ { "ref": "b" } ])", R"("neighbours": [ null ])"),
         "object \"gps\": neighbour 0 of point \"a\" is missing"},
        {"a neighbour under another GPS",
         replaced(replaced(kScene, R"("neighbours": [ { "ref": "b" } ])",
                           R"("neighbours": [ { "ref": "z" } ])"),
                  R"({ "id": "outro",)",
                  R"({ "id": "gps2", "components": [ { "type": "GPS" } ] },
                     { "id": "z", "parent": "gps2", "components": [ { "type": "PointEdit" } ] }, { "id": "outro",)"),
         "object \"gps\": neighbour 0 of point \"a\" is not a point of this GPS"},
        {"an index out of place", replaced(kScene, R"("index": 2)", R"("index": 1)"),
         "object \"gps\": point \"c\" has index 1 but is child 2 of \"GPS\""},
        {"no GPS at all", R"({ "objects": [ { "id": "a" } ] })", "no GPS object to pack"},
        {"not JSON", "{ \"objects\": [", "not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::string path = file(c.text), err;
        EXPECT_EQ(pack(path, err), 2);
        EXPECT_EQ(err.rfind(path + ": " + c.error, 0), 0u) << err;
        // A refusal must come before anything is written: the file has to match its input exactly.
        EXPECT_EQ(*readTextFile(path), c.text);
    }
    std::string err;
    // A path that does not exist ends with the same code 2 as a bad scene.
    EXPECT_EQ(pack(dir.file("nenhum.json"), err), 2);
    EXPECT_NE(err.find("cannot be read"), std::string::npos) << err;
}

TEST_F(PackGpsTest, TheSampleSceneIsPacked) {
    std::string original = std::string(TG_SOURCE_DIR) + "/assets/scenes/TesteGPS.json";
    std::optional<std::string> text = readTextFile(original);
    ASSERT_TRUE(text);
    // Packs a copy, so running the tests leaves the sample in the source tree as it was.
    std::string path = file(*text), err;
    ASSERT_EQ(pack(path, err), 0) << err;
    // Takes the points of the first GPS in file order; objects without components count as having
    // an empty list. The null returned when there is no GPS cannot make the comparison below pass
    // by accident, since packing such a scene would already have failed.
    auto gpsPoints = [](const std::string& t) {
        Json doc = Json::parse(t);
        for (const Json& o : doc["objects"])
            for (const Json& c : o.value("components", Json::array()))
                if (c["type"] == "GPS")
                    return c["points"];
        return Json();
    };
    // Packing must change nothing here: a difference means the children were edited after the
    // stored points were last built.
    EXPECT_EQ(gpsPoints(*readTextFile(path)), gpsPoints(*text)) << "run truckgame --pack-gps on it";
}
