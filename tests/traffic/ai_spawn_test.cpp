// Spawning and culling on the real engine: the table's draw, the distance band, the ceiling, zones.
#include <gtest/gtest.h>

#include <memory>

#include "platform/physics/collider.h"
#include "support/fixtures.h"
#include "support/traffic_scenes.h"
#include "traffic/ai_controller.h"
#include "traffic/ai_instantiate.h"
#include "traffic/ai_vehicle.h"
#include "traffic/spawn_table.h"

using namespace tg;
using test::add;
using test::vec;

namespace {

// Loads small generated scenes into a running game and checks where, when and whether traffic
// clones appear. The SpawnTable tests call the table functions directly. The others load a scene
// through SpawnTest and run the clock, and all but the zone test describe that scene with a Layout
// that spawnScene turns into JSON. Run lengths hang on the timers: with the default interval the
// first attempt comes 2 to 11 s after the start, so a shorter wait proves nothing about spawning.
constexpr float kFrame = 1.0f / 60.0f;

TEST(SpawnTable, RunningTotalsAndOpenIntervals) {
    // Each entry holds a lower bound and a weight. prepareChances turns the weights 5, 3, 2 into
    // the running intervals 0 to 5, 5 to 8 and 8 to 10 in place and returns their sum.
    std::vector<traffic::Chance> table = {{0, 5}, {0, 3}, {0, 2}};
    EXPECT_EQ(traffic::prepareChances(table), 10);
    EXPECT_EQ(table[1].minChance, 5);
    EXPECT_EQ(table[1].chanceInstantiate, 8);
    struct Case {
        float draw;
        std::vector<int> spawns;
    };
    // A draw must lie strictly inside an interval. 6 falls between 5 and 8 and picks entry 1,
    // while 5 is an end of both entry 0 and entry 1 and picks neither.
    const Case cases[] = {
        {2.5f, {0}}, {6, {1}}, {9.9f, {2}},           // inside an interval
        {0, {}},     {5, {}},  {8, {}},     {10, {}}, // on an end, 0 and the sum included
    };
    for (const Case& c : cases)
        EXPECT_EQ(traffic::drawnEntries(table, c.draw), c.spawns) << c.draw;

    std::vector<traffic::Chance> empty;
    EXPECT_EQ(traffic::prepareChances(empty), 0);
    EXPECT_TRUE(traffic::drawnEntries(empty, 0).empty());
    // A weight of 0 owns an empty interval.
    std::vector<traffic::Chance> zero = {{0, 0}, {0, 1}};
    // The first entry runs from 0 to 0 and the second from 0 to 1, so 0.5 reaches the second alone
    // and 0 reaches neither.
    traffic::prepareChances(zero);
    EXPECT_EQ(traffic::drawnEntries(zero, 0), std::vector<int>{});
    EXPECT_EQ(traffic::drawnEntries(zero, 0.5f), std::vector<int>{1});
}

// The arguments are distance, near limit and removal distance. The far limit is the removal
// distance plus 50, so 50 and 200 admit what lies strictly between 50 and 250.
TEST(SpawnTable, TheDistanceBandExcludesBothEnds) {
    EXPECT_FALSE(traffic::insideSpawnBand(50, 50, 200)); // exactly the near limit
    EXPECT_TRUE(traffic::insideSpawnBand(50.01f, 50, 200));
    EXPECT_TRUE(traffic::insideSpawnBand(249.9f, 50, 200));
    EXPECT_FALSE(traffic::insideSpawnBand(250, 50, 200)); // exactly the removal distance + 50
}

// A controller with a spawn point under it, a player, and a vehicle template.
struct Layout {
    // 100 m from the first spawn point at the origin, well inside the default band of 50 to 250 m.
    Vec3 player{0, 0, 100};
    int minDistance = 50;
    int distanceToDestroy = 200;
    int timeToIntantiate = 2;
    int timeToCheck = 1;
    int maxVehicles = 10;
    bool canInstantiate = true;
    // One vehicle template is made for each weight, so clearing the list also empties the spawn
    // table.
    std::vector<float> weights{1};
    bool withPlayer = true;
    // When false, the spawn point stands at the top of the hierarchy and finds no controller above
    // it.
    bool underController = true;
    int spawnPoints = 1;
};

// Turns a Layout into scene text. Vehicle models go into the separate templates list, so the scene
// starts with no live traffic and count() sees clones alone. Objects in `more` are appended last.
std::string spawnScene(const Layout& l, const Json& more = Json::array()) {
    Json objects = Json::array();
    Json templates = Json::array();
    Json table = Json::array();
    for (size_t i = 0; i < l.weights.size(); ++i) {
        // The id is also the template's name, and a clone adds a suffix to it: modelo0 becomes
        // modelo0(Clone).
        std::string id = "modelo" + std::to_string(i);
        add(templates, test::aiVehicle(id, 80, {0, 0, 0}));
        table.push_back({{"vehicleTemplate", test::ref(id)}, {"chanceInstantiate", l.weights[i]}});
    }
    objects.push_back({{"id", "controle"},
                       {"name", "controle"},
                       {"components", Json::array({{{"type", "AIController"},
                                                    {"vehiclesToInstantiate", table},
                                                    {"minDistanceToInstantiate", l.minDistance},
                                                    {"distanceToDestroy", l.distanceToDestroy},
                                                    {"timeToIntantiate", l.timeToIntantiate},
                                                    {"timeToCheck", l.timeToCheck},
                                                    {"canInstantiate", l.canInstantiate},
                                                    {"maxVehicles", l.maxVehicles}}})}});
    for (int i = 0; i < l.spawnPoints; ++i) {
        // Spawn points stand 20 m apart along x. The yaw of 90 degrees turns the 6 m side of the
        // volume along x as well, so neighbouring volumes do not overlap, and clones face +x,
        // toward ponto.
        Json sp = {
            {"id", "spawn" + std::to_string(i)},
            {"name", "spawn" + std::to_string(i)},
            {"position", vec({i * 20.0f, 0, 0})},
            {"rotation", vec({0, 90, 0})},
            {"components",
             Json::array({{{"type", "BoxCollider"}, {"size", vec({4, 3, 6})}, {"isTrigger", true}},
                          {{"type", "AIInstantiate"},
                           {"nextWaypoint", test::ref("ponto", "Transform")}}})}};
        // The controller has no position of its own, so parenting the point to it does not move
        // the point.
        if (l.underController)
            sp["parent"] = "controle";
        objects.push_back(sp);
    }
    objects.push_back({{"id", "ponto"}, {"name", "ponto"}, {"position", vec({500, 0, 0})}});
    if (l.withPlayer)
        objects.push_back({{"id", "jogador"},
                           {"name", "jogador"},
                           {"tag", "Player"},
                           {"position", vec(l.player)}});
    add(objects, more);
    return Json{{"objects", objects}, {"templates", templates}}.dump();
}

struct SpawnTest : ::testing::Test {
    std::unique_ptr<test::GameFixture> game;

    void load(const std::string& scene) {
        // The old game is destroyed before the new one is built; assigning straight away would
        // build the second while the first still lived.
        game.reset();
        game = std::make_unique<test::GameFixture>();
        game->loadScene(scene);
    }
    // Live traffic vehicles (clones), oldest first.
    std::vector<AIVehicle*> traffic() { return game->world().findObjectsOfType<AIVehicle>(); }
    int count() { return static_cast<int>(traffic().size()); }
    AIController* controller() {
        return game->world().find("controle")->getComponent<AIController>();
    }
    void run(double s) { game->run(s, kFrame); }
};

TEST_F(SpawnTest, ACloneStartsAtTheSpawnPointWithItsDistanceAndFirstWaypoint) {
    Layout l;
    load(spawnScene(l));
    // The first attempt comes 2 to 11 s after the start.
    while (count() == 0 && game->world().time().time < 12)
        game->frames(1, kFrame);
    ASSERT_EQ(count(), 1);
    // The clock has already moved past the frame that made the clone, so one frame is taken off.
    // The 1e-6 below absorbs rounding in the summed frame times.
    double first = game->world().time().time - kFrame;
    EXPECT_GE(first, 2 - 1e-6);
    AIVehicle* v = traffic()[0];
    EXPECT_FALSE(v->started()) << "the fields below are written before its first frame step";
    EXPECT_EQ(v->distanceToDestroy, 200);
    // The target comes from the spawn point's nextWaypoint, not from the template, which has none.
    EXPECT_EQ(v->LookAt.get(), &game->world().find("ponto")->transform());
    EXPECT_EQ(v->transform().parent(), nullptr) << "at the top of the hierarchy";
    EXPECT_EQ(v->gameObject()->name, "modelo0(Clone)");
    EXPECT_NEAR(glm::distance(v->transform().position(), Vec3(0)), 0, 1e-5f);
    EXPECT_NEAR(v->transform().forward().x, 1, 1e-5f);
    // The next attempt waits while the clone still stands in the volume, then comes 2 s apart.
    run(0.5);
    EXPECT_EQ(count(), 1);
    run(10);
    // About five more attempts fit into these 10.5 s, so asking for four clones in all leaves
    // slack for a blocked one.
    EXPECT_GE(count(), 4);
}

TEST_F(SpawnTest, SpawnsOnlyStrictlyInsideTheDistanceBand) {
    struct Case {
        const char* why;
        Vec3 player;
        bool spawns;
    };
    // The spawn point is at the origin, so the player's z is the distance itself.
    const Case cases[] = {
        {"exactly the near limit", {0, 0, 50}, false},
        {"just beyond it", {0, 0, 50.5f}, true},
        {"exactly the removal distance + 50", {0, 0, 250}, false},
        {"just inside that", {0, 0, 249.5f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Layout l;
        l.player = c.player;
        load(spawnScene(l));
        // Outlasts the latest first attempt, at 11 s. At 249.5 m a clone already stands beyond its
        // own removal distance of 200 and goes at its first check, but later attempts keep some
        // traffic present.
        run(12);
        EXPECT_EQ(count() > 0, c.spawns);
    }
}

TEST_F(SpawnTest, NothingToSpawnSpawnsNothingAndSaysNothing) {
    struct Case {
        const char* why;
        Layout layout;
    };
    // Each layout departs from the default in one setting, so a failure points to that setting.
    Layout noPlayer, emptyTable, orphan, zeroWeight;
    noPlayer.withPlayer = false;
    emptyTable.weights.clear();
    orphan.underController = false;
    zeroWeight.weights = {0};
    const Case cases[] = {{"no object tagged Player", noPlayer},
                          {"an empty spawn table", emptyTable},
                          {"a spawn point with no controller above it", orphan},
                          {"a table whose only weight is 0", zeroWeight}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        load(spawnScene(c.layout));
        // Even with the latest first attempt at 11 s, 30 s leave room for nine more at 2 s
        // intervals.
        run(30);
        EXPECT_EQ(count(), 0);
        // These are valid setups, so the spawner must pass over them without writing to the log.
        EXPECT_TRUE(game->world().log().lines().empty());
    }
}

TEST_F(SpawnTest, SomethingLeavingTheVolumeInAnyWayUnblocksIt) {
    // A parked car fills the volume until it is destroyed or switched off there.
    struct Case {
        const char* why;
        bool destroy;
    };
    const Case cases[] = {{"destroyed inside", true}, {"switched off inside", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // It has no AIVehicle, so it neither drives out of the volume nor adds to count().
        Json parked = Json{
            {"id", "parado"},
            {"name", "parado"},
            {"position", vec({0, 0.5f, 0})},
            {"components",
             Json::array({{{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}},
                          {{"type", "BoxCollider"}}})}};
        load(spawnScene(Layout{}, Json::array({parked})));
        // Past the latest first attempt at 11 s, so a count of 0 comes from the blocked volume and
        // not from waiting too briefly.
        run(15);
        EXPECT_EQ(count(), 0);
        AIInstantiate* spawn = game->world().find("spawn0")->getComponent<AIInstantiate>();
        EXPECT_EQ(spawn->collidersInside(), 1);
        GameObject* p = game->world().find("parado");
        if (c.destroy)
            game->world().destroy(p);
        else
            p->setActive(false);
        run(3);
        // The car vanished where it stood and never moved out, so the count of colliders must drop
        // without an ordinary exit.
        EXPECT_EQ(spawn->collidersInside(), 0);
        EXPECT_EQ(count(), 1);
    }
}

TEST_F(SpawnTest, TrafficOvershootsTheCeilingBetweenCountsThenStops) {
    Layout l;
    l.maxVehicles = 1;
    l.distanceToDestroy = 1000; // none drives out of reach during the test
    // The ceiling is enforced at these counts and not at each spawn, which lets two points working
    // at 1 s intervals pass the ceiling of 1.
    l.timeToCheck = 20;
    l.timeToIntantiate = 1;
    l.spawnPoints = 2;
    load(spawnScene(l));
    // Stops just short of the first count at 20 s; the 0.2 s run below then crosses it.
    run(19.9);
    int before = count();
    EXPECT_GT(before, 2) << "both points spawn freely until the first count";
    run(0.2);
    EXPECT_FALSE(controller()->canInstantiate);
    int atCount = count();
    // Ends at 35.1 s, before the count due at 40 s, so the closed flag from the first count has to
    // hold the whole time.
    run(15);
    EXPECT_EQ(count(), atCount) << "none spawns after the count";
    // traffic() returns its own list, so destroying vehicles does not disturb the loop.
    for (AIVehicle* v : traffic())
        game->world().destroy(v->gameObject());
    // Runs to 45.1 s. The count at 40 s finds the road empty and reopens spawning, with about 5 s
    // left for new clones.
    run(10);
    EXPECT_TRUE(controller()->canInstantiate);
    EXPECT_GT(count(), 0);
}

TEST_F(SpawnTest, AClosedStandaloneLightCountsTowardTheCeiling) {
    struct Case {
        const char* why;
        bool open;
        bool spawns;
    };
    const Case cases[] = {{"closed: wears AI and fills the ceiling of 1", false, false},
                          {"open: wears Semaforo and counts not", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Layout l;
        l.maxVehicles = 1;
        // Spawning starts switched off, so clones can appear only after a count has found room and
        // switched it on.
        l.canInstantiate = false;
        // Both phases last 100 s, so the light keeps its starting state through the 14 s run.
        Json light = {{"id", "semaforo"},
                      {"name", "semaforo"},
                      {"components", Json::array({{{"type", "Semaforos"},
                                                   {"Aberto", c.open},
                                                   {"TempoAberto", 100},
                                                   {"TempoFechado", 100}}})}};
        load(spawnScene(l, Json::array({light})));
        run(14);
        EXPECT_EQ(count() > 0, c.spawns);
        // The flag is checked in the closed case alone: with the light open, the clones themselves
        // reach the ceiling and may switch it off again.
        if (!c.spawns) {
            EXPECT_FALSE(controller()->canInstantiate);
        }
    }
}

TEST_F(SpawnTest, ASeededRunSpawnsTheSameTraffic) {
    Layout l;
    l.weights = {5, 3, 2};
    l.spawnPoints = 3;
    std::vector<std::string> runs[2];
    for (auto& r : runs) {
        load(spawnScene(l));
        // Seeded after load, which builds a new game with its own random source, and before the
        // first frame, so both runs draw the same sequence.
        game->world().random().seed(3);
        run(40);
        // The list runs oldest first, so comparing names checks the order of the models as well as
        // their number.
        for (AIVehicle* v : traffic())
            r.push_back(v->gameObject()->name);
    }
    EXPECT_EQ(runs[0], runs[1]);
    // Keeps the test from passing on two empty lists.
    EXPECT_GT(runs[0].size(), 3u);
}

TEST_F(SpawnTest, AZoneSwitchesItsObjectsWithAnyPlayerCollider) {
    // The player has two colliders a metre apart; the zone ends at z = 5.
    Json zone = {
        {"id", "zona"},
        {"name", "zona"},
        {"components",
         Json::array(
             {{{"type", "BoxCollider"}, {"size", vec({10, 4, 10})}, {"isTrigger", true}},
              {{"type", "AIOtimization"}, {"objects", Json::array({test::ref("arvore")})}}})}};
    // Starts inactive, so that the zone has to switch it on.
    Json tree = {{"id", "arvore"}, {"name", "arvore"}, {"active", false}};
    Json player = {
        {"id", "jogador"},
        {"name", "jogador"},
        {"tag", "Player"},
        {"position", vec({0, 0, -10})},
        {"components",
         Json::array({{{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}}})}};
    // Spans 0.75 to 1.25 m ahead of the player; the back collider spans the same distances behind.
    Json front = {
        {"id", "frente"},
        {"parent", "jogador"},
        {"tag", "Player"},
        {"position", vec({0, 0, 1})},
        {"components", Json::array({{{"type", "BoxCollider"}, {"size", vec({1, 1, 0.5f})}}})}};
    Json back = {
        {"id", "tras"},
        {"parent", "jogador"},
        {"tag", "Player"},
        {"position", vec({0, 0, -1})},
        {"components", Json::array({{{"type", "BoxCollider"}, {"size", vec({1, 1, 0.5f})}}})}};
    Json objects = Json::array({zone, tree, player, front, back});
    load(Json{{"objects", objects}}.dump());
    // The pointer is taken once from the full object list and stays good below, because the tree
    // is switched on and off but not destroyed.
    GameObject* arvore = nullptr;
    for (auto& g : game->world().objects())
        if (g->name == "arvore")
            arvore = g.get();
    game->frames(3, kFrame);
    EXPECT_FALSE(arvore->activeSelf()) << "nothing happens until someone enters";
    GameObject* j = game->world().find("jogador");
    j->transform().setPosition({0, 0, 0});
    game->frames(3, kFrame);
    EXPECT_TRUE(arvore->activeSelf());
    // The front collider now spans z 5.95 to 6.45 and the back one 3.95 to 4.45. One collider
    // leaving is enough to switch the objects off, even with the other still inside.
    j->transform().setPosition({0, 0, 5.2f}); // the front collider is out, the back one in
    game->frames(3, kFrame);
    EXPECT_FALSE(arvore->activeSelf());
}

} // namespace
