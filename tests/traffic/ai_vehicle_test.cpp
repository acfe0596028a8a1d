// Traffic vehicles on the real engine and Bullet: easing, rays, steering, waypoints, breakdown,
// removal.
#include <gtest/gtest.h>

#include <memory>

#include "platform/audio/audio_source.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "support/fixtures.h"
#include "support/traffic_scenes.h"
#include "traffic/ai_vehicle.h"
#include "traffic/driving.h"
#include "traffic/traffic_lights.h"

using namespace tg;
using test::add;

namespace {

// Puts traffic vehicles into small scenes and checks their speed, position, target and sounds
// after a set time. The Driving tests check the arithmetic alone. The others gather entries in
// objects, hand them over with load, which also empties the list, and then step the game; a test
// with several cases calls restart before it gathers again. Vehicles cruise at 80 unless a case
// says otherwise, and a wall within reach of the rays is the usual way to hold one still. Expected
// speeds and distances depend on frames of 1/60 s.
constexpr float kFrame = 1.0f / 60.0f;

TEST(Driving, SpeedEasesInWholeNumbersAndBrakesToZero) {
    struct Case {
        const char* why;
        float dt;
        int from, to;
        int settles; // where repeated frames leave the speed
        int frames;  // how many frames it took to get there
    };
    // The numbers fit a step of 5 x dt of the gap with the fraction dropped. At 60 fps, 68 still
    // gains 12 x 5 / 60 = 1, but 69 would gain 0.92 and stays. Braking drops the fraction too,
    // which is why it reaches 0 instead of settling above it.
    const Case cases[] = {
        {"60 fps, cruising 80: settles 11 below", 1 / 60.0f, 0, 80, 69, -1},
        {"30 fps, cruising 80: settles 5 below", 1 / 30.0f, 0, 80, 75, -1},
        {"60 fps braking from 68 reaches exactly 0 in 28 frames", 1 / 60.0f, 68, 0, 0, 28},
        {"a frame of 0.2 s jumps to the target", 0.2f, 0, 80, 80, 1},
        {"a frame of 0 s changes nothing", 0, 40, 80, 40, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        int v = c.from, frames = 0;
        // Steps until a frame leaves the speed unchanged, counting only frames that changed it.
        // The limit of 10000 ends the loop if the speed never settles.
        for (int next; (next = traffic::easeSpeed(v, c.to, c.dt)) != v && frames < 10000; v = next)
            ++frames;
        EXPECT_EQ(v, c.settles);
        // -1 marks a case whose frame count is not checked.
        if (c.frames >= 0) {
            EXPECT_EQ(frames, c.frames);
        }
    }
}

TEST(Driving, SensorReachAndTurningRate) {
    // Reach is whole metres of cruising speed / 10, kept within 4..5.
    EXPECT_EQ(traffic::sensorLength(49), 4);
    EXPECT_EQ(traffic::sensorLength(50), 5);
    EXPECT_EQ(traffic::sensorLength(120), 5);
    EXPECT_EQ(traffic::sensorLength(10), 4);
    // The turning factor is frame time x speed / 16 whatever the cruising speed; none at rest.
    for (int cruise : {40, 80, 120}) {
        float damping = traffic::rotationDamping(cruise);
        // 0.1 x 32 / 16 = 0.2 for each of the three cruising speeds, so the damping has to cancel
        // the cruising speed out.
        EXPECT_NEAR(traffic::steerFactor(0.1f, damping, 32, cruise), 0.1f * 32 / 16, 1e-5f);
        EXPECT_EQ(traffic::steerFactor(0.1f, damping, 0, cruise), 0);
    }
    // Unclamped this would be 1 x 80 / 16 = 5, which would turn the vehicle past its target.
    EXPECT_EQ(traffic::steerFactor(1, traffic::rotationDamping(80), 80, 80), 1); // clamped
}

struct AIVehicleTest : ::testing::Test {
    std::unique_ptr<test::GameFixture> game = std::make_unique<test::GameFixture>();
    // Entries wait here until load, so a test adds the whole scene before loading it.
    Json objects = Json::array();

    void load() {
        game->loadScene(Json{{"objects", objects}}.dump());
        // Emptied so that the next case of a loop does not inherit this one's objects.
        objects = Json::array();
    }
    void restart() {
        // The old game goes first, so two never exist side by side. A seed or a pointer taken from
        // it is lost with it.
        game.reset();
        game = std::make_unique<test::GameFixture>();
    }
    GameObject* obj(const std::string& name) { return game->world().find(name); }
    // Gives null once the vehicle's object is gone, which the breakdown test uses to end its loop.
    // The other helpers expect the object to exist.
    AIVehicle* vehicle(const std::string& name = "carro") {
        GameObject* g = obj(name);
        return g ? g->getComponent<AIVehicle>() : nullptr;
    }
    Vec3 at(const std::string& name = "carro") { return obj(name)->transform().position(); }
    void run(double seconds) { game->run(seconds, kFrame); }
};

TEST_F(AIVehicleTest, RaysOfFourOrFiveMetresSeeObstaclesOnTheirThreeLines) {
    // The sensor sits at z = 2.1; obstacles are measured from it.
    struct Case {
        const char* why;
        int maxVelocity;
        float degrees;  // from straight ahead, to the right
        float distance; // from the sensor
        Vec3 size;
        bool stops;
    };
    // The 30 degree post lies 3 x sin 8 = 0.42 m from the 22 degree line, so a post 0.1 m wide is
    // missed. The walls are 0.2 m thick, so one centred at 4.5 m begins at 4.4, beyond a 4 m ray
    // and within a 5 m one.
    const Case cases[] = {
        {"straight ahead within 5 m", 80, 0, 4.5f, {2, 2, 0.2f}, true},
        {"on the line 22 degrees right", 80, 22, 4.5f, {0.2f, 2, 0.2f}, true},
        {"on the line 22 degrees left", 80, -22, 4.5f, {0.2f, 2, 0.2f}, true},
        {"a thin post 30 degrees right lies on no line", 80, 30, 3, {0.1f, 2, 0.1f}, false},
        {"49 km/h reaches 4 m: a wall 4.5 m ahead is seen only once closer",
         49,
         0,
         4.5f,
         {2, 2, 0.2f},
         false},
        {"50 km/h reaches 5 m", 50, 0, 4.5f, {2, 2, 0.2f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        restart();
        add(objects, test::aiVehicle("carro", c.maxVelocity, {0, 0, 0}));
        // Measured from straight ahead, so sine gives x and cosine gives z. 22 degrees at 4.5 m
        // puts the obstacle at x = 1.69 and z = 2.1 + 4.17 = 6.27.
        float a = glm::radians(c.degrees);
        add(objects,
            test::box("obstaculo",
                      {c.distance * std::sin(a), 0.75f, 2.1f + c.distance * std::cos(a)}, c.size));
        load();
        game->frames(2, kFrame); // the rays of the first frame count from the second
        EXPECT_EQ(vehicle()->targetSpeed(), c.stops ? 0 : c.maxVelocity);
        EXPECT_EQ(vehicle()->sensorReach(), c.maxVelocity >= 50 ? 5 : 4);
        run(2);
        if (c.stops) {
            EXPECT_EQ(vehicle()->speed(), 0);
            // The margin of 0.2 m covers the creep before the rays count and the braking after it.
            EXPECT_LT(at().z, 0.2f) << "it stops where it stood";
        } else if (c.maxVelocity == 49) {
            // It pulls away, then halts with the wall within its 4 m.
            EXPECT_EQ(vehicle()->speed(), 0);
            // The wall's near face is at z = 6.5, so the 4 m ray from z + 2.1 first touches it
            // when the vehicle is at 0.4.
            EXPECT_GT(at().z, 0.3f);
            EXPECT_LT(at().z, 2.1f);
        } else {
            EXPECT_GT(vehicle()->speed(), 0);
            EXPECT_GT(at().z, 10);
        }
        EXPECT_FALSE(vehicle()->hasFailed()) << "static obstacles give no contact";
    }
}

TEST_F(AIVehicleTest, SettlesAtSixtyNineAndBrakesToExactlyZero) {
    add(objects, test::aiVehicle("carro", 80, {0, 0, 0}));
    Json wall = test::box("parede", {0, 0.75f, 0}, {3, 2, 0.2f});
    // Inactive at first, because it would otherwise stand inside the vehicle at the origin.
    wall["active"] = false;
    add(objects, wall);
    load();
    GameObject* parede = nullptr;
    for (auto& g : game->world().objects())
        if (g->name == "parede")
            parede = g.get();
    run(4);
    EXPECT_EQ(vehicle()->speed(), 69);
    float z = at().z;
    // At a steady 69 km/h the 4 s would make 76.7 m. The tolerance is 0.8 s of travel, to cover
    // the time spent gaining speed.
    EXPECT_NEAR(z, 69 / 3.6f * 4, 69 / 3.6f * 0.8f) << "it moves along its forward axis";
    EXPECT_NEAR(at().x, 0, 1e-4f);
    EXPECT_NEAR(at().y, 0, 1e-4f);
    // A wall appears 4.5 m ahead of the sensor; braking from 69 takes some 3 m.
    parede->transform().setPosition({0, 0.75f, z + 6.6f});
    // Switched on after it has been moved, so it is never an active obstacle at its old place.
    parede->setActive(true);
    run(2);
    EXPECT_EQ(vehicle()->speed(), 0);
    // The right side is the sensor's position when the wall appeared plus 4.5 m, measured from the
    // vehicle's root.
    EXPECT_LT(at().z, z + 6.6f - 2.1f) << "stopped short of the wall";
}

TEST_F(AIVehicleTest, TurnsTowardItsWaypointOnlyWhileMoving) {
    struct Case {
        const char* why;
        bool blocked;
    };
    const Case cases[] = {{"stopped by a wall: keeps its heading", true},
                          {"free: turns toward the waypoint to its right", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        restart();
        add(objects, test::aiVehicle("carro", 80, {0, 0, 0}, 0,
                                     {{"LookAt", test::ref("alvo", "Transform")}}));
        // 300 m to the right and 20 m ahead, about 86 degrees off the starting heading, so turning
        // toward it shows clearly.
        add(objects, Json{{"id", "alvo"}, {"name", "alvo"}, {"position", test::vec({300, 0, 20})}});
        if (c.blocked)
            add(objects, test::box("parede", {0, 0.75f, 5}, {3, 2, 0.2f}));
        load();
        run(1);
        // Recorded after a second, when the blocked vehicle has come to rest; the later rotation
        // is compared with this one and not with the starting heading.
        Quat stopped = obj("carro")->transform().rotation();
        run(3);
        Vec3 fwd = obj("carro")->transform().forward();
        if (c.blocked) {
            EXPECT_EQ(vehicle()->speed(), 0);
            EXPECT_LT(angleBetween(stopped, obj("carro")->transform().rotation()), 1e-3f);
        } else {
            // A forward x above 0.5 means a turn of more than 30 degrees.
            EXPECT_GT(fwd.x, 0.5f) << "heading right";
        }
    }
}

TEST_F(AIVehicleTest, WheelsSpinWithTheSpeed) {
    add(objects, test::aiVehicle("carro", 80, {0, 0, 0}));
    load();
    // Read before the first frame, so the difference is the turn of exactly one frame.
    Quat before = obj("carro.roda")->transform().localRotation();
    game->frames(1, kFrame);
    // Frame 0 eases to 6 km/h: 1/60 x 60 degrees about the wheel's x axis.
    Quat after = obj("carro.roda")->transform().localRotation();
    // Speed eases from 0 by 80 x 5 / 60 = 6.67, cut to 6. The angle is in degrees and has no sign,
    // so the direction of spin is not checked.
    EXPECT_NEAR(angleBetween(before, after), 1, 1e-3f);
}

TEST_F(AIVehicleTest, AWaypointHandsOverOnlyToTheVehicleHeadingForIt) {
    // A lies on the way to B; B leads to C. Only B may change the target.
    add(objects,
        test::aiVehicle("carro", 80, {0, 0, 0}, 0, {{"LookAt", test::ref("B", "Transform")}}));
    // A's successor X lies off the route, so a wrong handover at A would show as a target of X.
    add(objects, test::waypoint("A", {0, 0.75f, 10}, {"X"}));
    add(objects, test::waypoint("B", {0, 0.75f, 25}, {"C"}));
    add(objects, test::waypoint("C", {0, 0.75f, 200}, {}));
    add(objects, test::waypoint("X", {50, 0.75f, 0}, {}));
    load();
    // Gives an empty name when there is no target, so a lost target fails the comparison instead
    // of reading through null.
    auto target = [&] {
        return vehicle()->LookAt.get() ? vehicle()->LookAt->gameObject()->name : "";
    };
    // At z = 15 the rear of the vehicle is at 13, past A's volume, which ends at 10.5. The time
    // limit keeps a vehicle that gets stuck from hanging the test.
    while (at().z < 15 && game->world().time().time < 10)
        game->frames(1, kFrame);
    EXPECT_EQ(target(), "B") << "passing A, which it is not heading for; at " << at().z;
    // B's volume ends at z = 25.5, and at 30 the whole vehicle is beyond it.
    while (at().z < 30 && game->world().time().time < 10)
        game->frames(1, kFrame);
    EXPECT_EQ(target(), "C");
    // C has no successors: the target stays.
    while (at().z < 205 && game->world().time().time < 30)
        game->frames(1, kFrame);
    EXPECT_EQ(target(), "C");
}

TEST_F(AIVehicleTest, AWaypointChoosesAmongItsSuccessorsWithTheSeededRandom) {
    // Ten vehicles heading for one waypoint with two successors: a seeded run picks the same way
    // twice.
    std::vector<std::string> picks[2];
    for (auto& p : picks) {
        restart();
        // Set after restart, because each game has its own random source, and before the run in
        // which the waypoints draw.
        game->world().random().seed(7);
        // Lanes are 10 m apart and each vehicle has its own waypoint, W0 to W9, with the same two
        // successors. That makes ten separate draws in a run.
        for (int i = 0; i < 10; ++i)
            add(objects,
                test::aiVehicle("v" + std::to_string(i), 80, {i * 10.0f, 0, 0}, 0,
                                {{"LookAt", test::ref("W" + std::to_string(i), "Transform")}}));
        for (int i = 0; i < 10; ++i)
            add(objects,
                test::waypoint("W" + std::to_string(i), {i * 10.0f, 0.75f, 6}, {"L", "R"}));
        add(objects, test::waypoint("L", {-100, 0.75f, 100}, {}));
        add(objects, test::waypoint("R", {100, 0.75f, 100}, {}));
        load();
        run(1);
        for (int i = 0; i < 10; ++i)
            p.push_back(vehicle("v" + std::to_string(i))->LookAt->gameObject()->name);
    }
    EXPECT_EQ(picks[0], picks[1]);
    // Both ways must turn up, or a choice that ignored the random source would pass the comparison
    // above.
    EXPECT_NE(std::count(picks[0].begin(), picks[0].end(), "L"), 0);
    EXPECT_NE(std::count(picks[0].begin(), picks[0].end(), "R"), 0);
}

// A dynamic crate that slides into the vehicle's side.
Json crate(const std::string& id, Vec3 position, Vec3 velocity) {
    // Without gravity the crate keeps its height of 0.75 m, the middle of the vehicle's box, and
    // meets it squarely.
    return {{"id", id},
            {"name", id},
            {"position", test::vec(position)},
            {"components",
             Json::array(
                 {{{"type", "Rigidbody"}, {"useGravity", false}, {"velocity", test::vec(velocity)}},
                  {{"type", "BoxCollider"}, {"size", test::vec({1, 1, 1})}}})}};
}

TEST_F(AIVehicleTest, BreaksDownOnceOnContactAndGoesTwentySecondsLater) {
    // Held by a wall ahead; a crate hits its side at about 0.3 s and another at about 5 s.
    add(objects, test::aiVehicle("carro", 80, {0, 0, 0}));
    // Near enough for the rays to stop the vehicle at once, yet clear of its front, so the crates
    // alone touch it.
    add(objects, test::box("parede", {0, 0.75f, 4}, {3, 2, 0.2f}));
    // The gap from the crate's face at x = 3.5 to the vehicle's side at 1 is 2.5 m, or 0.25 s at
    // 10 m/s. The second crate has 50.5 m to cover.
    add(objects, crate("caixa", {4, 0.75f, 0}, {-10, 0, 0}));
    add(objects, crate("caixa2", {-52, 0.75f, 0}, {10, 0, 0}));
    // The player has no collider and so causes no contact, and it stands far inside the 1000 m at
    // which distance would remove the vehicle.
    add(objects, Json{{"id", "jogador"}, {"name", "jogador"}, {"tag", "Player"}});
    load();
    // -1 means no contact yet; the first time is kept and a later hit does not overwrite it.
    double contact = -1;
    while (game->world().time().time < 25 && vehicle()) {
        if (contact < 0 && vehicle()->hasFailed())
            contact = game->world().time().time;
        game->frames(1, kFrame);
    }
    ASSERT_GT(contact, 0);
    EXPECT_LT(contact, 1);
    EXPECT_FALSE(obj("carro")) << "gone";
    // Where it went: 20 s after the first contact, not the second.
    double gone = game->world().time().time;
    // Had the second crate restarted the countdown, the vehicle would have lasted until about 25 s
    // and this difference would be near 25.
    EXPECT_NEAR(gone - contact, 20, 2 * kFrame);
}

TEST_F(AIVehicleTest, OnBreakdownPhysicsTakesTheBodyAndTheEngineFallsSilent) {
    add(objects, test::aiVehicle("carro", 80, {0, 0, 0}));
    add(objects, test::box("parede", {0, 0.75f, 4}, {3, 2, 0.2f}));
    add(objects, crate("caixa", {4, 0.75f, 0}, {-10, 0, 0}));
    load();
    // One frame in, well before the crate arrives at about 0.25 s, so the engine sound is known to
    // play before the breakdown.
    game->frames(1, kFrame);
    EXPECT_TRUE(obj("carro")->getComponent<AudioSource>()->isPlaying());
    run(1);
    ASSERT_TRUE(vehicle()->hasFailed());
    // While kinematic, the body would ignore the crate's push; the shift in x checked below needs
    // this change.
    EXPECT_FALSE(obj("carro")->getComponent<Rigidbody>()->isKinematic);
    EXPECT_FALSE(obj("carro")->getComponent<AudioSource>()->isPlaying());
    Vec3 pushed = at();
    // The crate came from +x, so the push is toward -x.
    EXPECT_LT(pushed.x, -0.01f) << "the crate pushed it";
}

TEST_F(AIVehicleTest, RemovedAtADistanceCheckOnlyWhenFartherThanItsDistance) {
    struct Case {
        const char* why;
        float playerZ;
        bool removed;
    };
    const Case cases[] = {{"exactly 50 m away: stays", 50, false},
                          {"a little farther: goes", 50.01f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        restart();
        // Turned by 180 degrees, it faces away from the player, and the wall at z = -4 holds it
        // there.
        add(objects, test::aiVehicle("carro", 80, {0, 0, 0}, 180, {{"distanceToDestroy", 50}}));
        add(objects, test::box("parede", {0, 0.75f, -4}, {3, 2, 0.2f}));
        add(objects, Json{{"id", "jogador"},
                          {"name", "jogador"},
                          {"tag", "Player"},
                          {"position", test::vec({0, 0, c.playerZ})}});
        load();
        game->frames(30, kFrame);
        ASSERT_EQ(vehicle()->speed(), 0);
        // The creep toward -z would add a little to the 50 m and turn the exact case into a
        // removal.
        obj("carro")->transform().setPosition({0, 0, 0}); // back to the exact spot it crept from
        // 0.5 s have passed already, so this ends at 2.9 s, before the earliest check.
        run(2.4);                                         // the first check comes 3 to 7 s in
        ASSERT_TRUE(obj("carro"));
        // Ends at 7.6 s, past the latest time for the first check, so at least one has taken
        // place.
        run(4.7);
        EXPECT_EQ(obj("carro") == nullptr, c.removed);
    }
}

TEST_F(AIVehicleTest, OnlyAStoppedVehicleSoundsItsHornAtItsChecks) {
    struct Case {
        const char* why;
        bool stopped;
    };
    const Case cases[] = {{"held by a wall", true}, {"driving", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::vector<double> horns[2];
        // The whole scene is played twice with one seed, and the two lists of horn times must
        // match exactly.
        for (auto& h : horns) {
            restart();
            game->world().random().seed(11);
            add(objects, test::aiVehicle("carro", 80, {0, 0, 0}));
            if (c.stopped)
                add(objects, test::box("parede", {0, 0.75f, 4}, {3, 2, 0.2f}));
            load();
            AudioSource* horn = obj("carro.sensor")->getComponent<AudioSource>();
            bool was = false;
            while (game->world().time().time < 200) {
                double now = game->world().time().time;
                game->frames(1, kFrame);
                // Records only the frame in which the horn starts; a sound lasting many frames
                // would otherwise be listed many times.
                if (horn->isPlaying() && !was)
                    h.push_back(now);
                was = horn->isPlaying();
            }
        }
        EXPECT_EQ(horns[0], horns[1]) << "the same seed, the same horns";
        if (!c.stopped) {
            EXPECT_TRUE(horns[0].empty());
            continue;
        }
        // Of about 40 checks, some sound and some do not; all 5 s apart from the first check.
        ASSERT_GE(horns[0].size(), 2u);
        EXPECT_LT(horns[0].size(), 30u);
        for (double t : horns[0]) {
            // Frame rounding may put a horn just before a multiple of 5 s. A gap of 9.99 s leaves
            // 4.99, so a remainder close to 5 counts as on time too.
            double phase = std::fmod(t - horns[0][0], 5.0);
            EXPECT_TRUE(phase < 2 * kFrame || phase > 5 - 2 * kFrame) << t;
        }
    }
}

TEST_F(AIVehicleTest, ARedLightsBoxHoldsTheVehicleUntilGreen) {
    // Two lights of 10 s: the vehicle's lane has light 1, red for the first 10 s.
    add(objects, test::aiVehicle("carro", 80, {0, 0, 0}));
    for (int i : {0, 1}) {
        std::string k = std::to_string(i);
        add(objects, Json{{"id", "verde" + k}, {"name", "verde" + k}});
        add(objects, Json{{"id", "vermelho" + k}, {"name", "vermelho" + k}});
        // Light 1's box stands across the vehicle's lane at x = 0. Light 0's is moved 30 m aside,
        // so its state cannot affect the vehicle.
        add(objects, test::box("barreira" + k, {i == 1 ? 0.0f : 30.0f, 1, 30}, {4, 2, 0.5f}, 10));
    }
    Json lights = Json::array();
    for (int i : {0, 1}) {
        std::string k = std::to_string(i);
        lights.push_back({{"collider", test::ref("barreira" + k, "BoxCollider")},
                          {"green", test::ref("verde" + k)},
                          {"red", test::ref("vermelho" + k)}});
    }
    add(objects,
        Json{
            {"id", "grupo"},
            {"components",
             Json::array({{{"type", "TrafficLights"}, {"trafficLights", lights}, {"time", 10}}})}});
    load();
    // Ends a second before the lights change at 10 s, when the vehicle has had time to arrive and
    // stop.
    run(9);
    EXPECT_EQ(vehicle()->speed(), 0);
    EXPECT_GT(at().z, 20) << "it drove up to the light";
    // The box is centred at z = 30 with half its depth 0.25, and the vehicle's front is 2 m ahead
    // of its root, so it must stop below 27.75.
    EXPECT_LT(at().z, 30 - 2 - 0.25f) << "and stopped before the box";
    // Runs to 12 s, which gives the vehicle about 2 s of green to pull away and pass z = 30.
    run(3);
    EXPECT_GT(at().z, 30) << "green: it drives on through";
    EXPECT_GT(vehicle()->speed(), 0);
}

} // namespace
