// The player's truck on Bullet's raycast vehicle: how it pulls, stops, turns and reads its speed.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "app/script.h"
#include "platform/core/registry.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/vehicle_controller.h"
#include "support/fixtures.h"

using namespace tg;

namespace {

// One frame at 60 per second. Tests that turn frame counts into seconds or metres pass it
// explicitly.
constexpr float kDt = 1.0f / 60;

// A flat road two kilometres wide and a truck with the default tuning; the
// wheel models, when asked for, hang under the chassis object.
std::string truckScene(bool wheelModels = false) {
    // Without `wheelModels` both strings stay empty, so the scene has no "wheels" field and the
    // controller uses its defaults.
    std::string wheels, models;
    if (wheelModels) {
        // The front pair, at z = 2.5, steers and the rear pair, at z = -2.5, is driven. Each
        // refers to its model by the id given to the objects below.
        wheels = R"(, "wheels": [
            { "model": { "ref": "fl" }, "position": [-1, 0, 2.5], "steers": true },
            { "model": { "ref": "fr" }, "position": [1, 0, 2.5], "steers": true },
            { "model": { "ref": "rl" }, "position": [-1, 0, -2.5], "driven": true },
            { "model": { "ref": "rr" }, "position": [1, 0, -2.5], "driven": true } ])";
        for (const char* id : {"fl", "fr", "rl", "rr"})
            models += std::string(R"(, { "id": ")") + id + R"(", "parent": "caminhao" })";
    }
    // The truck lists no Rigidbody, yet the tests fetch one from it: it comes with the
    // VehicleController.
    return R"({ "objects": [
      { "id": "estrada", "name": "Estrada", "layer": 9, "components": [
          { "type": "GroundCollider", "pieces": [ { "center": [0, -0.5, 0], "size": [2000, 1, 2000] } ] } ] },
      { "id": "caminhao", "name": "Caminhao", "tag": "Player", "position": [0, 1.2, 0], "components": [
          { "type": "BoxCollider", "center": [0, 0.9, 0], "size": [2.5, 1.6, 7.5] },
          { "type": "VehicleController")" +
           wheels + R"( } ] })" + models + " ] }";
}

// Loads the truck with default tuning and lets it come to rest before each test. The accessors
// look the truck up again at each call and dereference the result unchecked, so they need the
// truck's scene to be loaded.
struct Truck : ::testing::Test {
    test::GameFixture game;

    void SetUp() override {
        game.loadScene(truckScene());
        game.run(2); // settle on the suspension
    }
    VehicleController& controller() {
        return *game.world().find("Caminhao")->getComponent<VehicleController>();
    }
    Rigidbody& body() { return *game.world().find("Caminhao")->getComponent<Rigidbody>(); }
    Transform& chassis() { return game.world().find("Caminhao")->transform(); }
    Input& keys() { return game.world().input(); }
    float kmh() { return controller().currentSpeed(); }

    // Frames until `done` holds or `limit` seconds pass; the seconds it took.
    double until(const std::function<bool()>& done, double limit) {
        // Measured in game time, so the result does not depend on the machine's speed. `done` is
        // tested before a frame is run: a condition that already holds gives 0, while one that is
        // not met gives about `limit`, which callers use to detect a timeout.
        double start = game.world().time().time;
        while (!done() && game.world().time().time - start < limit)
            game.frames(1, kDt);
        return game.world().time().time - start;
    }
    void call(const std::string& operation) {
        VehicleController& vc = controller();
        // Reaches the pedal operation by its name through the registered type, with no arguments.
        vc.type()->operation(operation)->call(vc, {});
    }
};

TEST_F(Truck, StandsOnItsWheels) {
    EXPECT_LT(kmh(), 0.5f);
    // The truck is placed at 1.2 and drops to this height during SetUp().
    EXPECT_NEAR(chassis().position().y, 0.88, 0.05) << "wheel radius plus sagged suspension";
    // The dot product of two unit vectors is the cosine of the angle between them, so this allows
    // a tilt of about 2.5 degrees.
    EXPECT_NEAR(glm::dot(chassis().up(), kUp), 1, 1e-3);
}

TEST_F(Truck, PullsAwayLikeALoadedTruck) {
    keys().pressKey("w");
    // If 80 km/h is not reached, about 60 comes back and the upper bound below fails.
    double seconds = until([&] { return kmh() >= 80; }, 60);
    EXPECT_GE(seconds, 15);
    EXPECT_LE(seconds, 25);
    EXPECT_GT(chassis().position().z, 100) << "straight ahead";
    EXPECT_NEAR(chassis().position().x, 0, 0.5);
}

TEST_F(Truck, ItsSpeedIsTheBodysVelocityTimesThreePointSix) {
    keys().pressKey("w");
    game.run(3);
    EXPECT_GT(kmh(), 5);
    // Compared nearly exactly, since both sides must come from the same velocity in the same
    // frame.
    EXPECT_FLOAT_EQ(kmh(), glm::length(body().velocity) * 3.6f);
    keys().releaseKey("w");
    keys().pressKey("down");
    // The speed has no sign, so going backwards is recognised by the velocity's part along the
    // truck's forward axis. 2 m/s is 7.2 km/h, hence the 7 below.
    until([&] { return glm::dot(body().velocity, chassis().forward()) < -2; }, 20);
    EXPECT_GT(kmh(), 7) << "backwards reads positive";
    game.run(10);
    EXPECT_NEAR(kmh(), 15, 3) << "reverse is slow";
}

TEST_F(Truck, AFullBrakeFromEightyStopsWithinSixtyMetres) {
    // Sets 80 / 3.6 = 22.2 m/s directly rather than spending 15 s or more on pulling away.
    body().velocity = chassis().forward() * (80 / 3.6f);
    game.frames(1, kDt);
    ASSERT_NEAR(kmh(), 80, 1);
    float from = chassis().position().z;
    keys().pressKey("s");
    double seconds = until([&] { return kmh() < 1; }, 20);
    keys().releaseKey("s");
    EXPECT_LT(seconds, 20) << "it stops";
    // From 22.2 m/s, stopping in 60 m takes about 4.1 m/s² on average and stopping in 30 m about
    // 8.2, so the two bounds fence in the braking force.
    EXPECT_LT(chassis().position().z - from, 60);
    EXPECT_GT(chassis().position().z - from, 30) << "a truck, not a sports car";
}

// Steers fully right at a crawl for 40 s, records the path and measures the circle from its
// points. At 10 km/h that is about 110 m, enough for a full circle of 15 m radius, which is some
// 94 m round.
TEST_F(Truck, TurnsInACircleOfATruck) {
    keys().pressKey("right");
    std::vector<Vec3> path;
    for (int i = 0; i < 60 * 40; ++i) {
        // Crawl at about 10 km/h.
        if (kmh() < 10)
            call("PressThrottle");
        else
            call("ReleaseThrottle");
        game.frames(1, kDt);
        // Every sixth frame gives 400 points, which keeps the comparison of each with each below
        // small.
        if (i % 6 == 0)
            path.push_back(chassis().position());
    }
    float diameter = 0, meanX = 0;
    // The greatest distance between two points of a closed circle is its diameter. The mean of x
    // estimates the centre's x, which lies to the truck's right, so it is positive when the
    // steering has the right sign.
    for (const Vec3& a : path) {
        meanX += a.x / path.size();
        for (const Vec3& b : path)
            diameter = std::max(diameter, glm::distance(a, b));
    }
    EXPECT_GT(diameter / 2, 7) << "not a go-kart";
    EXPECT_LT(diameter / 2, 15);
    EXPECT_GT(meanX, 3) << "the right key turns right";
}

TEST_F(Truck, OnScreenPedalsWorkWhileHeld) {
    call("PressThrottle");
    game.run(3);
    // Kept so that the speed after the pedal is released can be compared with it: a throttle that
    // stuck would go on gaining.
    float pulled = kmh();
    EXPECT_GT(pulled, 5);
    call("ReleaseThrottle");
    call("PressSteerLeft");
    game.run(3);
    EXPECT_LT(kmh(), pulled + 0.5f) << "no more throttle once released";
    EXPECT_LT(chassis().position().x, -0.5f) << "steering left";
    call("ReleaseSteerLeft");
    call("PressBrake");
    until([&] { return kmh() < 1; }, 10);
    call("ReleaseBrake");
    EXPECT_LT(kmh(), 1);
}

TEST_F(Truck, TheHandbrakeHoldsItOnTheThrottle) {
    // Pulled before the throttle is pressed, so the truck is held from rest and not merely slowed.
    call("PressHandbrake");
    keys().pressKey("w");
    game.run(3);
    EXPECT_LT(kmh(), 1);
}

// A gamepad's sticks and triggers, set as the window sets them, for three seconds from rest.
TEST(TruckGamepad, SticksAndTriggersDriveInProportion) {
    // Each case sets the axes once, drives three seconds and checks speed, sideways drift and
    // distance against a range. Speed reads positive in both directions, so reversing shows in the
    // negative z range.
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, float>> axes;
        const char* button;
        float minKmh, maxKmh; // speed after three seconds
        float minX, maxX;     // sideways drift
        float minZ, maxZ;     // along the road
    };
    const Case cases[] = {
        {"full right trigger pulls away",
         {{"righttrigger", 1}},
         nullptr,
         9,
         20,
         -0.5f,
         0.5f,
         3,
         40},
        {"stick pushed up drives too", {{"lefty", -1}}, nullptr, 9, 20, -0.5f, 0.5f, 3, 40},
        {"a light touch pulls gently",
         {{"righttrigger", 0.4f}},
         nullptr,
         2,
         8,
         -0.5f,
         0.5f,
         0.5f,
         15},
        {"stick left steers left",
         {{"righttrigger", 1}, {"leftx", -1}},
         nullptr,
         3,
         20,
         -40,
         -0.5f,
         1,
         40},
        {"stick right steers right",
         {{"righttrigger", 1}, {"leftx", 1}},
         nullptr,
         3,
         20,
         0.5f,
         40,
         1,
         40},
        {"a stick at rest in its dead zone goes straight",
         {{"righttrigger", 1}, {"leftx", 0.1f}},
         nullptr,
         5,
         20,
         -0.1f,
         0.1f,
         3,
         40},
        {"left trigger from rest reverses",
         {{"lefttrigger", 1}},
         nullptr,
         3,
         16,
         -0.5f,
         0.5f,
         -40,
         -1},
        {"the A button holds it on the throttle",
         {{"righttrigger", 1}},
         "pad_a",
         0,
         1,
         -0.5f,
         0.5f,
         -0.5f,
         0.5f},
        {"a trigger resting short of its dead zone does nothing",
         {{"righttrigger", 0.1f}},
         nullptr,
         0,
         0.5f,
         -0.2f,
         0.2f,
         -0.2f,
         0.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new game for each case, so no axis or button stays set from the one before.
        test::GameFixture game;
        game.loadScene(truckScene());
        game.run(2);
        Input& in = game.world().input();
        Transform& t = game.world().find("Caminhao")->transform();
        // Taken after settling, so that the movement measured below starts at rest.
        Vec3 start = t.position();
        // An axis keeps its value until it is set again, so setting it once holds the stick or
        // trigger for the whole run.
        for (auto [axis, value] : c.axes)
            in.setAxis(axis, value);
        if (c.button)
            in.pressKey(c.button);
        game.run(3);
        float kmh =
            game.world().find("Caminhao")->getComponent<VehicleController>()->currentSpeed();
        Vec3 moved = t.position() - start;
        EXPECT_GE(kmh, c.minKmh);
        EXPECT_LE(kmh, c.maxKmh);
        EXPECT_GE(moved.x, c.minX);
        EXPECT_LE(moved.x, c.maxX);
        EXPECT_GE(moved.z, c.minZ);
        EXPECT_LE(moved.z, c.maxZ);
    }
}

TEST(TruckGamepad, UnpluggingThePadLetsGoOfEverything) {
    test::GameFixture game;
    game.loadScene(truckScene());
    game.run(2);
    Input& in = game.world().input();
    in.setAxis("righttrigger", 1);
    in.setAxis("leftx", -0.8f);
    in.pressKey("pad_a");
    in.pressKey("w");
    // Lets one frame see the pad in use before it is let go.
    game.frames(1);
    in.releasePad();
    // The release has to arrive as an ordinary key-up in the next frame, so that code waiting for
    // getKeyUp() is not left with a button that seems held.
    game.frames(1);
    EXPECT_EQ(in.padThrottle(), 0);
    EXPECT_EQ(in.padSteer(), 0);
    EXPECT_FALSE(in.getKey("pad_a"));
    EXPECT_TRUE(in.getKeyUp("pad_a"));
    EXPECT_TRUE(in.getKey("w")) << "the keyboard is not the pad";
}

// Uses an Input on its own, with no world or frames: the dead zone is applied when the axis is
// read.
TEST(TruckGamepad, TheStickReadsPastItsDeadZone) {
    Input in;
    // Pairs of raw value and expected reading. Past the dead zone of 0.15 the rest is stretched
    // back to 0..1, so 0.575 reads (0.575 - 0.15) / 0.85 = 0.5 and there is no jump at the edge.
    // Values beyond 1 are cut to 1.
    const std::pair<float, float> cases[] = {
        {0, 0}, {0.1f, 0}, {-0.15f, 0}, {1, 1}, {-1, -1}, {0.575f, 0.5f}, {-0.575f, -0.5f}, {3, 1},
    };
    for (auto [raw, read] : cases) {
        in.setAxis("leftx", raw);
        EXPECT_NEAR(in.padSteer(), read, 1e-4) << raw;
    }
    // A NaN fails ordinary comparisons, so a range check alone could let it through to the
    // steering.
    in.setAxis("leftx", std::nanf(""));
    EXPECT_EQ(in.padSteer(), 0) << "a broken reading rests";
}

// Writing to the transform of a moving truck must carry its body along without stopping it.
TEST_F(Truck, ATowKeepsItsVelocity) {
    keys().pressKey("w");
    game.run(4);
    keys().releaseKey("w");
    Vec3 before = body().velocity;
    ASSERT_GT(glm::length(before), 5);
    // The height is kept, so the truck does not drop or bounce at the new place and its speed
    // there stays comparable.
    chassis().setPosition({500, chassis().position().y, 500});
    game.frames(2, kDt);
    EXPECT_NEAR(chassis().position().x, 500, 0.1);
    // Two frames of coasting are allowed for: at 6 m/s that is 6 * 2 / 60 = 0.2 m.
    EXPECT_NEAR(chassis().position().z, 500 + before.z * 2 * kDt, 0.1);
    // The vertical part is masked out, because the suspension may still be moving the body up and
    // down.
    Vec3 flat = body().velocity * Vec3(1, 0, 1);
    EXPECT_NEAR(glm::length(flat - before * Vec3(1, 0, 1)), 0, 0.05) << "coasting on, not stopped";
}

TEST_F(Truck, AHeadlessScriptDrivesIt) {
    // Each script line gives a start time, a key and how long to hold it. The throttle ends at 5
    // s, when the left turn begins, and the run ends with the script at 7 s.
    ScriptPlayer player(parseScript("at 0 hold w 5\nat 5 hold left 2\n", "drive.txt"));
    game.world().addSystem(&player);
    game.run(7, kDt);
    // The world outlives `player`, which is a local, so it must be taken out before the test
    // returns.
    game.world().removeSystem(&player);
    EXPECT_GT(kmh(), 15);
    EXPECT_GT(chassis().position().z, 15);
    EXPECT_LT(chassis().position().x, -0.5f) << "and turned left at the end";
}

TEST(TruckRuns, TheSameDriveTwiceEndsInTheSamePlace) {
    // Builds a game from nothing, plays the same script and returns the final pose, so nothing can
    // pass from one drive to the next except process-wide state.
    auto drive = [] {
        test::GameFixture game;
        game.loadScene(truckScene());
        ScriptPlayer player(
            parseScript("at 1 hold w 6\nat 3 hold right 2\nat 7 hold s 2\n", "drive.txt"));
        game.world().addSystem(&player);
        game.run(10, kDt);
        game.world().removeSystem(&player);
        const Transform& t = game.world().find("Caminhao")->transform();
        return std::make_pair(t.position(), t.rotation());
    };
    auto first = drive(), second = drive();
    // Compared exactly and not within a tolerance: with the same steps and input the simulation
    // must repeat to the last digit, as a small difference would grow over a longer drive.
    EXPECT_EQ(first.first, second.first);
    EXPECT_EQ(first.second, second.second);
}

TEST(TruckWheels, TheModelsFollowThePhysicsWheels) {
    test::GameFixture game;
    game.loadScene(truckScene(true));
    game.run(2);
    // The models have no names, so they are found by id on a path below the truck.
    Transform& front = game.world().find("Caminhao/fl")->transform();
    Transform& rear = game.world().find("Caminhao/rl")->transform();
    EXPECT_NEAR(front.position().y, 0.5, 0.05) << "the wheel stands on the road";
    EXPECT_NEAR(rear.position().z, -2.5, 0.1);
    EXPECT_NEAR(rear.position().x, -1, 0.1);

    // A copy, so that it still holds the pose at rest after the wheel has turned.
    Quat restRear = rear.rotation();
    game.world().input().pressKey("w");
    game.world().input().pressKey("d");
    game.run(1);
    EXPECT_GT(angleBetween(rear.rotation(), restRear), 1) << "the rear wheel rolls";
    Transform& body = game.world().find("Caminhao")->transform();
    // The axle turns with the steering and stays put as the wheel rolls.
    EXPECT_LT(glm::dot(front.right(), body.forward()), -0.2) << "the front wheel steers right";
    EXPECT_NEAR(glm::dot(rear.right(), body.forward()), 0, 1e-3);
}

} // namespace
