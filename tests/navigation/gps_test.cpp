// GPS guidance on the real engine: switch-on, route and player lines, the route check, arrival.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/check_command.h"
#include "navigation/gps.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/ui/button.h"
#include "support/fixtures.h"

using namespace tg;

namespace {

// Route checks fall on whole frames: 4 frames of 1/32 s pass the 0.1 s.
constexpr float kStep = 1.0f / 32;
// Three frames reach only 0.09375 s and the fourth 0.125 s. Tests that stop one frame short of a
// check depend on this pair of constants, so change them together.
constexpr int kFramesToCheck = 4;

// One graph point as the scene stores it. Links are indices into the same list and run one way, so
// a two-way road needs a link at both ends.
struct P {
    Vec3 at;
    std::vector<int> links;
    int weight = 0;
};

Json vec(Vec3 v) {
    return Json::array({v.x, v.y, v.z});
}

// A GPS at `gpsAt` with its drawer, and the player, its map icon and a destination.
// `extraObjects` is a JSON list of further objects.
Json gpsScene(const std::vector<P>& points, const std::string& extraObjects = "[]",
              Vec3 gpsAt = {0, 0, 0}) {
    Json stored = Json::array();
    for (const P& p : points)
        stored.push_back({{"position", vec(p.at)}, {"neighbours", p.links}, {"weight", p.weight}});
    // The player, the icon and the destination have no position here and start at the origin;
    // tests place what they need after loading.
    Json objects = Json::array({
        {{"id", "gps"},
         {"position", vec(gpsAt)},
         {"components",
          Json::array({{{"type", "GPS"},
                        {"points", stored},
                        {"playerReal", {{"ref", "player"}}},
                        {"playerIcone", {{"ref", "icone"}}},
                        {"distanciadestino", 20}},
                       {{"type", "RouteDrawer"},
                        {"larguraLinha", 3},
                        {"materialLinha", {{"name", "LinhaGPS"}, {"shader", "Unlit"}}}}})}},
        {{"id", "player"}},
        {{"id", "icone"}},
        {{"id", "destino"}},
    });
    // Further objects join the same list, so their refs can name the GPS, the player and the
    // destination by id.
    for (const Json& o : Json::parse(extraObjects))
        objects.push_back(o);
    return {{"objects", objects}};
}

// A, B, C along x, ten apart, two-way.
std::vector<P> straightRoad() {
    return {{{0, 0, 0}, {1}}, {{10, 0, 0}, {0, 2}}, {{20, 0, 0}, {1}}};
}

// Holds one engine for the whole test, while the GPS pointer belongs to the scene loaded last. A
// test that loads several scenes must fetch the pointer again each time, which load() does.
struct GpsTest : ::testing::Test {
    test::GameFixture game;
    GPS* gps = nullptr;

    // Runs one frame before looking for the GPS, so tests start from a scene that is already
    // running. That frame does not count towards the first route check.
    void load(const Json& scene) {
        game.loadScene(scene.dump());
        game.frames(1, kStep);
        gps = game.world().findObjectOfType<GPS>();
        ASSERT_NE(gps, nullptr);
    }
    GameObject* object(const std::string& name) { return game.world().find(name); }
    void place(const std::string& name, Vec3 at) { object(name)->transform().setPosition(at); }
    void frames(int n) { game.frames(n, kStep); }
    void switchOn() { gps->LigarGPS(object("player"), object("destino")); }
    // Turns the route's pointers into point indices by subtracting the start of the GPS's own
    // array. This holds only while the route points into that array.
    std::vector<int> rota() {
        std::vector<int> out;
        for (const Ponto* p : gps->rota())
            out.push_back(static_cast<int>(p - gps->pontos().data()));
        return out;
    }
    LineRenderer& line() { return *gps->routeDrawer()->line(); }
    LineRenderer& line2() { return *gps->routeDrawer()->line2(); }
    // Looks up stored positions by index, to compare the drawn line with the same numbers as the
    // route.
    std::vector<Vec3> at(std::initializer_list<int> points) {
        std::vector<Vec3> out;
        for (int i : points)
            out.push_back(gps->pontos()[i].posicao);
        return out;
    }
};

} // namespace

TEST_F(GpsTest, BothLinesLieFlatOnTheMapLayer) {
    load(gpsScene(straightRoad()));
    LineRenderer* lines[] = {gps->routeDrawer()->line(), gps->routeDrawer()->line2()};
    const char* names[] = {"LineRenderer", "LineRenderer2"};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(names[i]);
        ASSERT_NE(lines[i], nullptr);
        GameObject* g = lines[i]->gameObject();
        EXPECT_EQ(g->name, names[i]);
        EXPECT_EQ(g->parent(), nullptr);
        EXPECT_EQ(g->layer, 9);
        // With TransformZ alignment the line takes its facing from its transform, so this quarter
        // turn about x is what lays it flat.
        EXPECT_LT(angleBetween(g->transform().rotation(), quatFromEuler({90, 0, 0})), 1e-3f);
        // Two equal keys at the ends of the curve give a constant width, the 3 that the scene sets
        // as larguraLinha.
        ASSERT_EQ(lines[i]->widthCurve.keys.size(), 2u);
        EXPECT_EQ(lines[i]->widthCurve.keys[0].time, 0);
        EXPECT_EQ(lines[i]->widthCurve.keys[1].time, 1);
        EXPECT_EQ(lines[i]->widthCurve.keys[0].value, 3);
        EXPECT_EQ(lines[i]->widthCurve.keys[1].value, 3);
        ASSERT_NE(lines[i]->material, nullptr);
        EXPECT_EQ(lines[i]->material, gps->routeDrawer()->materialLinha);
        EXPECT_EQ(lines[i]->material->name, "LinhaGPS");
        EXPECT_EQ(lines[i]->numCornerVertices, 4);
        EXPECT_EQ(lines[i]->numCapVertices, 4);
        EXPECT_EQ(lines[i]->alignment, LineRenderer::Alignment::TransformZ);
        EXPECT_FALSE(lines[i]->castShadows);
        EXPECT_FALSE(lines[i]->receiveShadows);
        EXPECT_TRUE(lines[i]->useWorldSpace);
        EXPECT_TRUE(lines[i]->enabled()); // shown, with nothing to show yet
    }
    // The route line has no positions until a route is drawn, while the player line has its two
    // ends from the start.
    EXPECT_EQ(line().positionCount(), 0);
    EXPECT_EQ(line2().positionCount(), 2);
}

TEST_F(GpsTest, SwitchingOnPlansDrawsAndShowsBothLines) {
    load(gpsScene(straightRoad()));
    place("player", {1, 0, 0});
    place("destino", {19, 0, 3});
    // Hidden first, so that the enabled checks below prove that switching on shows the lines.
    gps->routeDrawer()->DesativarLinhas();
    switchOn();
    EXPECT_TRUE(gps->gpsAtivado());
    // The player at x = 1 is nearest point 0 and the destination at x = 19 nearest point 2, so the
    // route runs the whole road.
    EXPECT_EQ(rota(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(line().positions(), at({0, 1, 2}));
    EXPECT_TRUE(line().enabled());
    EXPECT_TRUE(line2().enabled());
    // The route line is ready as soon as guidance is on; the player line gets its ends, icon and
    // first route point, in the next frame.
    frames(1);
    EXPECT_EQ(line2().positions(), (std::vector<Vec3>{{1, 0, 0}, {0, 0, 0}}));
}

TEST_F(GpsTest, TheIconFollowsThePlayerEvenWithGuidanceOff) {
    load(gpsScene(straightRoad(), "[]", {100, 0, 50}));
    place("player", {110, 2, 60});
    object("player")->transform().setEulerAngles({0, 90, 0});
    frames(1);
    EXPECT_FALSE(gps->gpsAtivado());
    Transform& icone = object("icone")->transform();
    // The icon sits at the player's position less the GPS object's: (110, 2, 60) - (100, 0, 50) =
    // (10, 2, 10).
    EXPECT_NEAR(glm::distance(icone.position(), Vec3(10, 2, 10)), 0, 1e-4f);
    // A turn of 90 degrees about y points the player along +x, and the icon must take over that
    // heading.
    EXPECT_NEAR(glm::distance(icone.forward(), Vec3(1, 0, 0)), 0, 1e-4f);
}

TEST_F(GpsTest, AOnePointRouteIsNotDrawnAndArrivalIsStrict) {
    struct Case {
        const char* why;
        float destination; // x of the destination; the origin stays at 0
        bool arrived;
    };
    const Case cases[] = {
        {"exactly distanciadestino away is not there yet", 20, false},
        {"just inside it is", 19.99f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Both objects are nearest point 0.
        load(gpsScene({{{0, 0, 0}, {1}}, {{100, 0, 0}, {0}}}));
        place("destino", {c.destination, 0, 0});
        switchOn();
        EXPECT_EQ(rota(), std::vector<int>{0});
        // A new route of a single point gives the line nothing to join, so it gets no positions.
        EXPECT_EQ(line().positionCount(), 0);
        // Time for three checks, so the case at exactly 20 shows that guidance stays on and is not
        // just waiting for its first check.
        frames(3 * kFramesToCheck);
        EXPECT_EQ(gps->gpsAtivado(), !c.arrived);
        EXPECT_EQ(line().enabled(), !c.arrived);
        EXPECT_EQ(line2().enabled(), !c.arrived);
        // Arrival hides the lines and ends guidance but leaves the route in place.
        EXPECT_EQ(rota(), std::vector<int>{0});
    }
}

TEST_F(GpsTest, ArrivalCountsOnlyOnceOnePointIsLeft) {
    load(gpsScene(straightRoad()));
    place("destino", {20, 0, 0});
    switchOn();
    ASSERT_EQ(rota(), (std::vector<int>{0, 1, 2}));
    // The player still heads along +z, at right angles to the road, so the nearest point C is not
    // ahead and brings no new plan that would skip the dropping.
    place("player", {19, 0, 0}); // at the destination, before any check
    frames(kFramesToCheck - 1);
    EXPECT_TRUE(gps->gpsAtivado());
    // Each check drops one passed point; then the last point's arrival test ends guidance.
    frames(kFramesToCheck);
    // Seven frames have run since switching on: the first check fell on the fourth and the next is
    // due on the eighth.
    EXPECT_EQ(rota(), (std::vector<int>{1, 2}));
    EXPECT_TRUE(gps->gpsAtivado());
    // Eleven frames in total, still short of a third check on the twelfth. Guidance therefore ends
    // without waiting another tenth of a second after the route is down to its last point.
    frames(kFramesToCheck);
    EXPECT_EQ(rota(), std::vector<int>{2});
    EXPECT_FALSE(gps->gpsAtivado());
}

// A, B, C along x: when the nearest point is where the route starts, the check drops it if B is
// nearer the icon than A is, whether A lies behind or ahead; it never plans again from A.
TEST_F(GpsTest, ThePassedPointIsDroppedEvenWhileItIsStillTheNearest) {
    struct Case {
        const char* why;
        Vec3 player;
        Vec3 facing;
        bool stays; // later checks leave the route alone
    };
    // A and B are 10 apart. In the first case the icon is 1 from A and 9 from B; in the second
    // about 9.18 from A and 9.71 from B. A stays the nearest both times, yet B is closer to the
    // icon than to A.
    const Case cases[] = {
        {"just past A heading on: A behind", {1, 0, 0}, {1, 0, 0}, true},
        {"beside the road facing A: A ahead",
         {4.5f, 0, -8},
         Vec3(0, 0, 0) - Vec3(4.5f, 0, -8),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        load(gpsScene(straightRoad()));
        place("destino", {20, 0, 0});
        switchOn();
        ASSERT_EQ(rota(), (std::vector<int>{0, 1, 2}));
        place("player", c.player);
        object("player")->transform().setRotation(lookRotation(glm::normalize(c.facing)));
        frames(kFramesToCheck);
        // Guards the premise of the test: if another point were nearest, the drop would prove
        // something else.
        EXPECT_EQ(gps->FindNearestPoint(c.player), &gps->pontos()[0]);
        EXPECT_EQ(rota(), (std::vector<int>{1, 2}));
        EXPECT_EQ(line().positions(), at({1, 2}));
        frames(1); // the player line follows from the next frame on
        EXPECT_EQ(line2().getPosition(1), gps->pontos()[1].posicao);
        // In the second case the icon faces A, which is no longer the route's start, so a later
        // check may plan from it again and nothing more is claimed.
        if (!c.stays)
            continue;
        frames(3 * kFramesToCheck); // A stays behind: no new plan, nothing more to drop
        EXPECT_EQ(rota(), (std::vector<int>{1, 2}));
    }
}

TEST_F(GpsTest, OnePointIsDroppedPerCheckEveryTenthOfASecond) {
    struct Case {
        const char* why;
        float step;
        int framesToCheck;
    };
    // The second case lands on the limit itself, so a check must run when the time reaches 0.1 s,
    // not only once it is past.
    const Case cases[] = {
        {"1/32 s frames pass 0.1 s on the 4th", 1.0f / 32, 4},
        {"1/60 s frames reach exactly 0.1 s on the 6th", 1.0f / 60, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // A, B, C, D with the player beside C and D: every check could drop; each drops one.
        load(gpsScene({{{0, 0, 0}, {1}}, {{10, 0, 0}, {2}}, {{11, 0, 0}, {3}}, {{12, 0, 0}, {}}}));
        // The nearest point is D, but at 30 away the destination is outside the arrival distance
        // of 20, so guidance outlasts the last drop.
        place("destino", {12, 0, 30});
        switchOn();
        ASSERT_EQ(rota(), (std::vector<int>{0, 1, 2, 3}));
        // From here the next point is closer to the icon than to the point being dropped at each
        // check: B at 1.5 against 10, C at 0.5 against 1, D at 0.5 against 1.
        place("player", {11.5f, 0, 0});
        const std::vector<int> expected[] = {{1, 2, 3}, {2, 3}, {3}};
        for (const auto& after : expected) {
            size_t before = gps->rota().size();
            // The wait is the full count each round, so the timer starts again from zero. Carrying
            // over the spare 0.025 s of the 1/32 s case would bring the second check a frame
            // early, at 0.11875 s.
            game.frames(c.framesToCheck - 1, c.step);
            EXPECT_EQ(gps->rota().size(), before) << "no check before 0.1 s";
            game.frames(1, c.step);
            EXPECT_EQ(rota(), after);
        }
        // A route worn down to one point keeps that one position in the line, unlike a route
        // planned with a single point, which has none.
        EXPECT_EQ(line().positions(), at({3}));
        EXPECT_TRUE(gps->gpsAtivado()); // 30 from the destination
    }
}

TEST_F(GpsTest, ANewPlanOnlyWhenTheNearestPointIsStrictlyWithin60Degrees) {
    struct Case {
        const char* why;
        float x; // the side point N sits at (x, 0, 1), the icon at the origin heading +z
        bool replans;
    };
    // The heading is +z, so the dot product is 1 / sqrt(x * x + 1): 0.5 for the square root of 3
    // and about 0.507 for 1.7.
    const Case cases[] = {
        {"dot product exactly 0.5", 1.7320508f, false},
        {"a little inside 60 degrees", 1.7f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Vec3 n(c.x, 0, 1);
        // Rounding could push the product to either side of 0.5 and the case would then test
        // nothing, so the float result is checked first.
        if (!c.replans) {
            ASSERT_EQ((n / glm::length(n)).z, 0.5f) << "the case must sit on the boundary";
        }
        // A -> B along -z, and N -> B; the route starts at A.
        load(gpsScene({{{0, 0, -10}, {1}}, {{0, 0, -20}, {}}, {n, {1}}}));
        place("player", {0, 0, -10});
        place("destino", {0, 0, -20});
        // The player stands on A for this plan, which makes A the start of the route before N
        // comes into play.
        switchOn();
        ASSERT_EQ(rota(), (std::vector<int>{0, 1}));
        place("player", {0, 0, 0}); // N is now the nearest point
        frames(kFramesToCheck);
        // N is point 2, so a new plan reads 2, 1. Otherwise A also stays undropped: B is 20 from
        // the icon but only 10 from A.
        std::vector<int> expected = c.replans ? std::vector<int>{2, 1} : std::vector<int>{0, 1};
        EXPECT_EQ(rota(), expected);
        EXPECT_EQ(line().positions(), at({expected[0], expected[1]}));
    }
}

TEST_F(GpsTest, AnUnreachableDestinationKeepsTheOldRoute) {
    // A <-> B and an island I.
    load(gpsScene({{{0, 0, 0}, {1}}, {{10, 0, 0}, {0}}, {{50, 0, 0}, {}}}));
    place("destino", {10, 0, 0});
    switchOn();
    ASSERT_EQ(rota(), (std::vector<int>{0, 1}));
    // The island is now the nearest point to the destination and no link leads there, so this
    // second search fails.
    place("destino", {50, 0, 0});
    switchOn();
    EXPECT_TRUE(gps->gpsAtivado());
    EXPECT_EQ(rota(), (std::vector<int>{0, 1}));
    EXPECT_EQ(line().positions(), at({0, 1}));
}

TEST_F(GpsTest, DesligarGPSLeavesGuidanceOn) {
    load(gpsScene(straightRoad()));
    place("destino", {20, 0, 0});
    switchOn();
    // Called by name through the registry with an empty argument list; the frame after it gives a
    // later effect the chance to show.
    game.engine().registry().find("GPS")->operation("DesligarGPS")->call(*gps, {});
    frames(1);
    EXPECT_TRUE(gps->gpsAtivado());
    EXPECT_TRUE(line().enabled());
}

TEST_F(GpsTest, WithNoRouteEverFoundNothingIsFollowed) {
    struct Case {
        const char* why;
        std::vector<P> points;
    };
    const Case cases[] = {
        {"an empty graph", {}},
        {"the first search fails", {{{0, 0, 0}, {}}, {{50, 0, 0}, {}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        load(gpsScene(c.points));
        // Off the origin on purpose: if the player line were followed, its first end would read
        // (1, 0, 0) instead of staying at zero.
        place("player", {1, 0, 0});
        place("destino", {50, 0, 0});
        switchOn();
        EXPECT_TRUE(gps->gpsAtivado());
        EXPECT_TRUE(gps->rota().empty());
        frames(3 * kFramesToCheck);
        EXPECT_EQ(line2().positions(), (std::vector<Vec3>{{0, 0, 0}, {0, 0, 0}}));
        EXPECT_EQ(line().positionCount(), 0);
        // The check timer does not run while there is no route, even though guidance counts as on.
        EXPECT_EQ(gps->tempo(), 0);
        EXPECT_TRUE(gps->gpsAtivado());
    }
}

TEST_F(GpsTest, ExemploGPSSwitchesOnTwoSecondsAfterTheStart) {
    load(gpsScene(straightRoad(), R"([
        { "id": "exemplo", "components": [ { "type": "ExemploGPS", "origem": { "ref": "player" },
            "destino": { "ref": "destino" }, "gps": { "ref": "gps" } } ] } ])"));
    place("destino", {20, 0, 0});
    // Together with the frame from loading this comes to about 1.93 s, just short of the two
    // seconds; the next 0.2 s crosses them.
    game.run(1.9, kStep);
    EXPECT_FALSE(gps->gpsAtivado());
    game.run(0.2, kStep);
    EXPECT_TRUE(gps->gpsAtivado());
    EXPECT_EQ(rota(), (std::vector<int>{0, 1, 2}));
}

TEST_F(GpsTest, AButtonSwitchesOnTowardsTheObjectItPasses) {
    load(gpsScene(straightRoad(), R"([
        { "id": "ativar", "components": [
            { "type": "AtivarGPS", "player": { "ref": "player" }, "gps": { "ref": "gps" } } ] },
        { "id": "posto", "position": [20, 0, 0] },
        { "id": "botao", "components": [ { "type": "Button", "onClick": [ { "target": { "ref": "ativar" },
            "component": "AtivarGPS", "operation": "LigarGPS", "argument": { "ref": "posto" } } ] } ] } ])"));
    // The click takes effect at once, so the checks follow without a frame in between.
    object("botao")->getComponent<Button>()->click();
    EXPECT_TRUE(gps->gpsAtivado());
    // The scene also has a "destino" object, so this shows that the target is the button's
    // argument, while the player comes from the AtivarGPS component.
    EXPECT_EQ(gps->destinoT(), &object("posto")->transform());
    EXPECT_EQ(rota(), (std::vector<int>{0, 1, 2}));
}

TEST_F(GpsTest, MapIconsTurnTowardsTheMapCamera) {
    load(gpsScene(straightRoad(), R"([
        { "id": "camera", "position": [0, 50, 0] },
        { "id": "posto", "position": [10, 0, 0] },
        { "id": "pedagio", "position": [0, 0, -10] },
        { "id": "sumiu" },
        { "id": "icones", "components": [ { "type": "BillBoardIcones", "cameraMinimapa": { "ref": "camera" },
            "icones": [ { "ref": "posto" }, { "ref": "sumiu" }, { "ref": "pedagio" } ] } ] } ])"));
    // It stands in the middle of the list, so the turn of "pedagio" after it proves that the loop
    // goes on past the gap.
    game.world().destroy(object("sumiu")); // a missing icon is passed over
    frames(1);
    for (const char* name : {"posto", "pedagio"}) {
        SCOPED_TRACE(name);
        Transform& t = object(name)->transform();
        // The same camera position as in the scene text above; from "posto" the direction is (-10,
        // 50, 0) before normalizing.
        Vec3 towards = glm::normalize(Vec3(0, 50, 0) - t.position());
        EXPECT_NEAR(glm::distance(t.forward(), towards), 0, 1e-4f);
    }
}

// A bad link or index: the scene checker refuses the file, the game loads it with one log line
// naming the point, and routes are planned over the good links.
TEST_F(GpsTest, BrokenGraphsLoadWithALogLineAndTheCheckerRefusesThem) {
    // Builds two PointEdit children whose index should equal their place under the parent. Passing
    // 1 gives a good scene, passing 0 repeats the first child's index.
    auto withPointEdits = [](int secondIndex) {
        return Json::parse(R"({ "objects": [
            { "id": "gps", "components": [ { "type": "GPS" } ] },
            { "id": "p0", "parent": "gps", "components": [ { "type": "PointEdit", "index": 0 } ] },
            { "id": "p1", "parent": "gps", "components": [ { "type": "PointEdit", "index": )" +
                           std::to_string(secondIndex) + " } ] } ] }");
    };
    struct Case {
        const char* why;
        Json scene;
        std::string fault;      // after "<file>: "; "" loads clean
        std::vector<int> route; // from near point 0 to point 2, where there is one
    };
    const Case cases[] = {
        {"a link just past the last point",
         gpsScene({{{0, 0, 0}, {1}}, {{10, 0, 0}, {3, 2}}, {{20, 0, 0}, {1}}}),
         "object \"gps\", field \"GPS.points[1].neighbours[0]\": "
         "point 1 links to point 3, but the graph has 3 points; routes leave the link out",
         {0, 1, 2}},
        {"a negative link",
         gpsScene({{{0, 0, 0}, {-1, 1}}, {{10, 0, 0}, {2}}, {{20, 0, 0}, {}}}),
         "object \"gps\", field \"GPS.points[0].neighbours[0]\": "
         "point 0 links to point -1, but the graph has 3 points; routes leave the link out",
         {0, 1, 2}},
        {"a PointEdit out of its place",
         withPointEdits(0),
         "object \"p1\", field \"PointEdit.index\": "
         "point \"p1\" has index 0 but is child 1 of \"gps\"",
         {}},
        {"PointEdits in their places", withPointEdits(1), "", {}},
        {"an empty graph", gpsScene({}), "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // A real file is needed because the checker and the game both read the scene by path and
        // name that path in their messages.
        test::TempDir dir;
        const std::string file = dir.file("cena.json");
        std::ofstream(file) << c.scene.dump();
        const std::string fault = c.fault.empty() ? "" : file + ": " + c.fault;

        Options o;
        o.check = {file};
        std::ostringstream out;
        // The checker returns 2 for a refused file and 0 for a good one, and its output must be
        // just the one fault line or nothing.
        EXPECT_EQ(checkScenes(o, out), fault.empty() ? 0 : 2);
        EXPECT_EQ(out.str(), fault.empty() ? "" : fault + "\n");

        // Drops the lines of earlier loads, so the count below belongs to this case.
        game.world().log().clear();
        // An empty string means the load succeeded, which holds for the broken graphs too.
        ASSERT_EQ(game.engine().scenes().loadNow(file), "");
        // Several frames, so that a warning repeated per frame would show in the count.
        frames(3);
        int lines = 0;
        for (const Log::Line& l : game.world().log().lines())
            lines += l.text.find(file) != std::string::npos;
        EXPECT_EQ(lines, fault.empty() ? 0 : 1);
        if (!fault.empty()) {
            EXPECT_TRUE(game.world().log().contains("warning: " + fault));
        }
        if (!c.route.empty()) {
            // This scene was loaded directly and not through load(), so the fixture's pointer has
            // to be fetched again before switching on.
            gps = game.world().findObjectOfType<GPS>();
            place("destino", {20, 0, 0});
            switchOn();
            // Point 1 with links 3 and 2 still leads on to point 2: only the bad link is left out,
            // not the point that holds it.
            EXPECT_EQ(rota(), c.route);
        }
    }
}
