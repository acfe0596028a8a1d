// Traffic on the real engine and Bullet: one frame of 300 vehicles driving loops of waypoints with
// 40 spawn points and 20 light groups, and one spawn of a vehicle template with its colliders.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/physics/physics.h"
#include "support/fixtures.h"
#include "support/traffic_scenes.h"
#include "traffic/ai_controller.h"
#include "traffic/ai_vehicle.h"

using namespace tg;
using test::add;
using test::vec;

namespace {

constexpr int kLoops = 20;           // one light group each
constexpr int kVehiclesPerLoop = 15; // 300 vehicles
constexpr int kSpawnsPerLoop = 2;    // 40 spawn points
constexpr float kSide = 100;         // a square loop, metres
// Loop centres lie 160 apart and each loop reaches 50 from its centre, so neighbouring loops leave
// a gap of 60 between their lanes.
constexpr float kSpacing = 160;
constexpr float kFrame = 1.0f / 60;

// Corners and mid-sides of a square, anticlockwise from above.
Vec3 loopPoint(int i, Vec3 centre) {
    // Even indexes are mid-sides and odd ones are corners; the placement of vehicles, spawn points
    // and lights below relies on that parity.
    const float h = kSide / 2;
    const Vec3 pts[8] = {{0, 0, -h}, {h, 0, -h}, {h, 0, 0},  {h, 0, h},
                         {0, 0, h},  {-h, 0, h}, {-h, 0, 0}, {-h, 0, -h}};
    // The wrap lets callers run past the last point: index 9, the end of the fourth side, gives
    // corner 1 again. A negative index would fall outside the table.
    return centre + pts[i % 8];
}

// Writes the whole scene as JSON text. Ids carry the loop's prefix, such as "l3.w5", so references
// between waypoints, vehicles and lights stay inside one loop, and BM_Spawn finds its waypoint by
// such an id.
std::string trafficScene() {
    Json objects = Json::array();
    Json templates = Json::array();
    add(templates, test::aiVehicle("modelo", 60, {0, 0, 0}));
    // The position falls in the gap between the columns centred on x = 320 and x = 480, whose
    // lanes end at 370 and start at 430. The farthest loop corner is about 570 away, well under
    // the 5000 given as distanceToDestroy.
    add(objects, Json{{"id", "jogador"},
                      {"name", "jogador"},
                      {"tag", "Player"},
                      {"position", vec({400, 0, 300})}});
    Json table =
        Json::array({{{"vehicleTemplate", test::ref("modelo")}, {"chanceInstantiate", 1}}});
    // The 300 in maxVehicles is kLoops * kVehiclesPerLoop written out, so changing either constant
    // does not change it.
    Json controller = {{"type", "AIController"},         {"vehiclesToInstantiate", table},
                       {"minDistanceToInstantiate", 10}, {"distanceToDestroy", 5000},
                       {"timeToIntantiate", 5},          {"timeToCheck", 100000},
                       {"canInstantiate", false},        {"maxVehicles", 300}};
    add(objects,
        Json{{"id", "controle"}, {"name", "controle"}, {"components", Json::array({controller})}});
    for (int l = 0; l < kLoops; ++l) {
        // Five loops to a row: loop 7 has column 2 and row 1, which puts its centre at (320, 0,
        // 160).
        Vec3 c((l % 5) * kSpacing, 0, (l / 5) * kSpacing);
        std::string p = "l" + std::to_string(l) + ".";
        // Each waypoint names the next one, and the modulo links w7 back to w0 to close the loop.
        for (int i = 0; i < 8; ++i)
            add(objects, test::waypoint(p + "w" + std::to_string(i), loopPoint(i, c),
                                        {p + "w" + std::to_string((i + 1) % 8)}));
        for (int v = 0; v < kVehiclesPerLoop; ++v) {
            // Spread along the loop's sides, each heading for the next corner or mid-side.
            float along = v * (4 * kSide / kVehiclesPerLoop);
            // Vehicles stand 400 / 15, about 26.7, apart. Vehicle 4 is at 106.7 along the loop:
            // side 1, with t = 6.7 past corner 3 on the way to corner 5. The last vehicle is at
            // 373.3, so side stays within 0 to 3.
            int side = int(along / kSide);
            float t = along - side * kSide;
            Vec3 from = loopPoint(side * 2 + 1, c), to = loopPoint(side * 2 + 3, c);
            Vec3 at = from + (to - from) * (t / kSide);
            // In the first half of a side the mid-side is still ahead, in the second half only the
            // corner is. Vehicle 4 gets waypoint 4; vehicle 14, with t = 73.3 on side 3, gets 9,
            // which wraps to w1 where the id is built.
            int next = t < kSide / 2 ? side * 2 + 2 : side * 2 + 3;
            // A quarter turn less for each side: 90, 0, -90, -180.
            float heading = 90 - 90.0f * side;
            add(objects, test::aiVehicle(p + "v" + std::to_string(v), 60, at, heading,
                                         {{"LookAt", test::ref(p + "w" + std::to_string(next % 8),
                                                               "Transform")},
                                          {"distanceToDestroy", 5000}}));
        }
        // The two spawn points sit on mid-sides 0 and 4, and each points to the corner that
        // follows, w1 or w5.
        for (int s = 0; s < kSpawnsPerLoop; ++s)
            add(objects,
                Json{{"id", p + "s" + std::to_string(s)},
                     {"parent", "controle"},
                     {"position", vec(loopPoint(s * 4, c))},
                     {"components",
                      Json::array(
                          {{{"type", "BoxCollider"}, {"size", vec({4, 3, 6})}, {"isTrigger", true}},
                           {{"type", "AIInstantiate"},
                            {"nextWaypoint",
                             test::ref(p + "w" + std::to_string(s * 4 + 1), "Transform")}}})}});
        // The group's two lights hold the lane at two mid-sides.
        Json lights = Json::array();
        for (int k = 0; k < 2; ++k) {
            std::string id = p + "luz" + std::to_string(k);
            // The offset changes sign because traffic runs towards +z at mid-side 2 and towards -z
            // at mid-side 6. Both barriers therefore stand 8 before their waypoint, across the
            // lane.
            Vec3 at = loopPoint(2 + k * 4, c) + Vec3(0, 1, k == 0 ? -8 : 8);
            add(objects, test::box(id + ".barreira", at, {4, 2, 0.4f}, 10));
            add(objects, Json{{"id", id + ".verde"}});
            add(objects, Json{{"id", id + ".vermelho"}});
            lights.push_back({{"collider", test::ref(id + ".barreira", "BoxCollider")},
                              {"green", test::ref(id + ".verde")},
                              {"red", test::ref(id + ".vermelho")}});
        }
        add(objects,
            Json{{"id", p + "grupo"},
                 {"components",
                  Json::array(
                      {{{"type", "TrafficLights"}, {"trafficLights", lights}, {"time", 10}}})}});
    }
    return Json{{"objects", objects}, {"templates", templates}}.dump();
}

// The scene is built once, outside the timing, and every iteration steps the same world one frame
// further, so the traffic keeps evolving during the measurement.
void BM_TrafficBehaviours(benchmark::State& state) {
    test::GameFixture game;
    game.loadScene(trafficScene());
    game.run(5, kFrame); // under way, some queued at red lights
    for (auto _ : state)
        game.frames(1, kFrame);
    // Counted after the timed loop, so the counters describe the last frame only. A vehicle that
    // still creeps is not counted as stopped, since the speed must be exactly zero.
    int stopped = 0, vehicles = 0;
    for (AIVehicle* v : game.world().findObjectsOfType<AIVehicle>()) {
        ++vehicles;
        stopped += v->speed() == 0;
    }
    state.counters["vehicles"] = vehicles;
    state.counters["stopped"] = stopped;
}
BENCHMARK(BM_TrafficBehaviours)->Unit(benchmark::kMicrosecond);

// Clone a template at a spawn point and write its fields; its colliders join the physics at
// the first query. The clone is destroyed outside the timing.
void BM_Spawn(benchmark::State& state) {
    test::GameFixture game;
    game.loadScene(trafficScene());
    game.frames(2, kFrame);
    // These lookups depend on what trafficScene() writes: one controller, a table with at least
    // one row and the id "l0.w1". They are done once so that the loop times the spawn alone.
    AIController* controller = game.world().findObjectOfType<AIController>();
    GameObject* tpl = controller->vehiclesToInstantiate[0].vehicleTemplate.get();
    Transform* first = &game.world().find("l0.w1")->transform();
    Physics& physics = game.engine().physics();
    for (auto _ : state) {
        GameObject* clone = game.world().instantiate(*tpl, {400, 0, 300}, identityQuat());
        AIVehicle* ai = clone->getComponent<AIVehicle>();
        ai->distanceToDestroy = 300;
        ai->LookAt = first;
        // The ray runs at height 0.75 from z = 290 to z = 310, across the clone's position at z =
        // 300. Without this query the cost of adding the colliders would fall outside the timing.
        benchmark::DoNotOptimize(physics.raycast({400, 0.75f, 290}, {0, 0, 1}, 20));
        state.PauseTiming();
        // Each clone goes before the next one arrives; otherwise they would pile up on the same
        // spot and later iterations would measure a fuller world.
        game.world().destroy(clone);
        game.frames(1, kFrame);
        state.ResumeTiming();
    }
}
// A fixed count also bounds the untimed work: one frame of 1/60 s per iteration makes 50 s of game
// time for all the traffic.
BENCHMARK(BM_Spawn)->Unit(benchmark::kMicrosecond)->Iterations(3000);

} // namespace

// Defines main(), as bench/scene_load_bench.cpp does too, so the two files cannot be linked into
// one program.
BENCHMARK_MAIN();
