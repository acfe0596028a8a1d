// Field ranges: the scene checker refuses a value outside its field's range; the game clamps it and
// says so once.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/check_command.h"
#include "navigation/gps.h"
#include "navigation/route_drawer.h"
#include "support/fixtures.h"

using namespace tg;

namespace {

// Drives one table of field values through both readers of a scene file. Each case is written to a
// temporary file, which checkScenes must report with exit code 2 or accept with 0, and which the
// game must then load with the value clamped. The same fault text is expected from both, as the
// checker's whole output and as a warning in the game's log.
struct Case {
    const char* type;
    const char* field;
    const char* value; // as written in the file
    float loaded;      // what the running game holds
    const char* fault; // after "<file>: "; empty when the value is allowed
};

// The limits themselves are allowed: 0.1 and 30 pass, while 0.05 and 50 are pulled to the nearer
// end.
const Case kCases[] = {
    {"RouteDrawer", "larguraLinha", "50", 30,
     "object \"a\", field \"RouteDrawer.larguraLinha\": 50 is outside 0.1 to 30; used as 30"},
    {"RouteDrawer", "larguraLinha", "0.05", 0.1f,
     "object \"a\", field \"RouteDrawer.larguraLinha\": 0.05 is outside 0.1 to 30; used as 0.1"},
    {"RouteDrawer", "larguraLinha", "0.1", 0.1f, ""},
    {"RouteDrawer", "larguraLinha", "30", 30, ""},
    {"GPS", "gizmoSize", "-1", 0.2f,
     "object \"a\", field \"GPS.gizmoSize\": -1 is outside 0.2 to 30; used as 0.2"},
    {"GPS", "gizmoSize", "30.5", 30,
     "object \"a\", field \"GPS.gizmoSize\": 30.5 is outside 0.2 to 30; used as 30"},
    {"GPS", "gizmoSize", "0.2", 0.2f, ""},
};

// Returns -99 when the object is missing, a value no case expects, so the comparison fails instead
// of dereferencing null.
float fieldOf(World& w, const Case& c) {
    GameObject* a = w.find("a");
    if (!a)
        return -99;
    if (std::string(c.type) == "GPS")
        return a->getComponent<GPS>()->gizmoSize;
    return a->getComponent<RouteDrawer>()->larguraLinha;
}

TEST(FieldRangesTest, CheckerRefusesAndGameClampsOnce) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.type) + "." + c.field + " = " + c.value);
        test::TempDir dir;
        std::string file = dir.file("scene.json");
        std::ofstream(file) << R"({"objects":[{"id":"a","components":[{"type":")" << c.type
                            << R"(",")" << c.field << R"(":)" << c.value << "}]}]}";
        // The first character tells an empty fault from a real one: an empty string starts with
        // its terminator, which is false.
        std::string fault = *c.fault ? file + ": " + c.fault : "";

        Options o;
        o.check = {file};
        std::ostringstream out;
        EXPECT_EQ(checkScenes(o, out), fault.empty() ? 0 : 2);
        EXPECT_EQ(out.str(), fault.empty() ? "" : fault + "\n");

        test::GameFixture game;
        // Lines logged while the fixture was set up must not enter the count below.
        game.world().log().clear();
        ASSERT_EQ(game.engine().scenes().loadNow(file), "");
        EXPECT_FLOAT_EQ(fieldOf(game.world(), c), c.loaded);
        // Several frames, so a warning repeated on each frame would raise the count above one.
        game.frames(3);
        int lines = 0;
        for (const Log::Line& l : game.world().log().lines())
            lines += l.text.find(file) != std::string::npos;
        EXPECT_EQ(lines, fault.empty() ? 0 : 1);
        if (!fault.empty()) {
            EXPECT_TRUE(game.world().log().contains("warning: " + fault));
        }
    }
}

} // namespace
