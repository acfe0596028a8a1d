// Speed cameras on the real physics and the real truck: who is measured, when a fine is taken, the
// display.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "platform/core/registry.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/vehicle_controller.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/text.h"
#include "rules/radar.h"
#include "rules/radar2.h"
#include "state/data_game.h"
#include "support/fixtures.h"
#include "support/road.h"

using namespace tg;

namespace {

// The scene and the tests' positions both build on this value. The volume is 2 m deep, so it
// reaches from z 39 to z 41.
constexpr float kCameraZ = 40;

// A camera across the lane 40 m ahead of the truck, its notice switched off and its display.
std::string radarAt(const std::string& type, const std::string& tag, float limit) {
    // Only a Radar gets the reference to the display; for Radar2 the display object is still in
    // the scene but nothing points to it.
    std::string display = type == "Radar" ? R"(, "velocidade": { "ref": "display" })" : "";
    // The notice starts inactive, so noticeOn() can turn true only once something has switched it
    // on. The text is a bare list of objects without brackets, to be joined with others by
    // test::scene.
    return R"({ "id": "notice", "name": "Multa", "active": false },
        { "id": "display", "name": "Velocidade", "components": [ { "type": "Text" } ] },
        )" +
           test::volume("camera", {0, 2, kCameraZ}, {14, 6, 2},
                        R"(, { "type": ")" + type + R"(", "Tag": ")" + tag + R"(", "Limite": )" +
                            std::to_string(limit) + R"(, "Multaa": { "ref": "notice" })" + display +
                            " }");
}

struct SpeedCamera : ::testing::Test {
    test::GameFixture game;

    GameObject* object(const std::string& name) { return game.world().find(name); }
    bool noticeOn() {
        // Goes through the object list, which also holds the notice while it is switched off.
        for (auto& g : game.world().objects())
            if (g->name == "Multa")
                return g->activeSelf();
        return false;
    }
    std::string shown() { return object("Velocidade")->getComponent<Text>()->text(); }
    // Counts the "Multado" lines in the log. The log outlives a scene load, so tests that loop
    // over cases clear it before each one.
    int fines() {
        int n = 0;
        for (auto& l : game.world().log().lines())
            n += l.text == "Multado";
        return n;
    }
    double fineTime(int i) {
        // `i` counts down only on matching lines, because the text is tested first: with i = 1 the
        // first fine is skipped and the time of the second returned. With too few fines the result
        // is -1.
        for (auto& l : game.world().log().lines())
            if (l.text == "Multado" && i-- == 0)
                return l.time;
        return -1;
    }
    void runUntil(const std::function<bool()>& done, double limit) {
        // `limit` is in seconds from now. Running out of time ends the loop silently, so a caller
        // that depends on the condition has to assert it afterwards.
        double end = game.world().time().time + limit;
        while (!done() && game.world().time().time < end)
            game.frames(1);
    }
    float speedOf(const std::string& name) {
        return object(name)->getComponent<VehicleController>()->currentSpeed();
    }
    // Loads, settles the trucks on their wheels, sends `driver` off at `kmh` and runs until it is
    // past the camera.
    void driveThrough(const std::vector<std::string>& objects, const std::string& driver,
                      float kmh) {
        game.loadScene(test::scene(objects));
        game.run(2);
        test::launch(game.world(), driver, kmh);
        // Stops at z 46, 5 m behind the volume's far face. At 60 km/h, about 16.7 m/s, that takes
        // roughly 3 s, well within the limit of 10.
        runUntil([&] { return object(driver)->transform().position().z > kCameraZ + 6; }, 10);
    }
};

// A fine costs 520, so 1000 becomes 480. With a tag that doesn't match, the camera must not even
// measure, which is why the speed is then expected to be exactly 0.
TEST_F(SpeedCamera, RadarFinesThePlayersSpeedAboveTheLimitOnly) {
    struct Case {
        const char* why;
        float limit, kmh;
        const char* tag; // the camera's Tag
        bool fined;
    } cases[] = {
        {"well above", 40, 60, "Player", true},
        {"below", 80, 60, "Player", false},
        {"another tag: the truck passes unseen", 40, 60, "AI", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Result is static and would otherwise carry the previous case's fine into this one.
        DataGame::Result = 1000;
        game.world().log().clear();
        driveThrough({test::ground(), test::truck("caminhao", "Player", {0, 1.2f, 0}),
                      radarAt("Radar", c.tag, c.limit)},
                     "caminhao", c.kmh);
        Radar* radar = object("camera")->getComponent<Radar>();
        EXPECT_EQ(fines(), c.fined ? 1 : 0);
        EXPECT_EQ(DataGame::Result, c.fined ? 480 : 1000);
        EXPECT_EQ(noticeOn(), c.fined);
        if (std::string(c.tag) == "Player")
            EXPECT_NEAR(radar->velocidadi, c.kmh, 5) << "the truck's speed";
        else
            EXPECT_EQ(radar->velocidadi, 0);
    }
}

// The camera's Tag is "AI", so the truck passes without a fine and the test can call the measuring
// and the fining step itself, with a limit of its own choosing.
TEST_F(SpeedCamera, ASpeedEqualToTheLimitIsNotFined) {
    driveThrough({test::ground(), test::truck("caminhao", "Player", {0, 1.2f, 0}),
                  radarAt("Radar", "AI", 0)},
                 "caminhao", 60);
    Radar* radar = object("camera")->getComponent<Radar>();
    radar->Radair(); // what the truck reads now, past the camera
    float measured = radar->velocidadi;
    // Makes sure a real speed was read; with 0 the comparison below would say little.
    ASSERT_GT(measured, 40);
    DataGame::Result = 0;
    // The limit becomes the very same float as the reading, so only a strict "greater than" leaves
    // the money alone.
    radar->Limite = measured;
    radar->Multa();
    EXPECT_EQ(DataGame::Result, 0) << "equal is within the limit";
    // The next float towards zero is the largest one below the reading, so the speed now exceeds
    // the limit by the smallest possible step.
    radar->Limite = std::nextafter(measured, 0.0f);
    radar->Multa();
    EXPECT_EQ(DataGame::Result, -520) << "the least bit above is fined";
}

// Needs no fixture, since formatRadarSpeed is a free function from a number to its text.
TEST(RadarDisplay, WholeKmhWithoutSeparatorsAndNothingForZero) {
    struct Case {
        float kmh;
        const char* shown;
    } cases[] = {
        {0, ""},          // blank between passes
        {0.4f, ""},       // rounds to zero
        {85.5f, "86"},    // halves away from zero
        {102.4f, "102"},  // no decimals
        {99.5f, "100"},   // a digit more
        {12345, "12345"}, // no group separator
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatRadarSpeed(c.kmh), c.shown) << c.kmh;
}

// The tagged vehicle only sets the camera off; the speed and the fine are the player's. The truck
// drives at x 30 while the volume reaches only 7 m to either side of x 0, so it cannot trigger the
// camera itself.
TEST_F(SpeedCamera, ATrafficVehicleAtAnAICameraFinesThePlayerForThePlayersSpeed) {
    struct Case {
        const char* why;
        float playerKmh;
        bool fined;
    } cases[] = {
        {"the player speeds on another lane", 70, true},
        {"the player stands still", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        DataGame::Result = 0;
        game.world().log().clear();
        // The truck runs 30 m to the side, clear of the camera's volume.
        game.loadScene(
            test::scene({test::ground(), test::truck("caminhao", "Player", {30, 1.2f, 0}),
                         test::kinematicCar("carro", "AI", {0, 0, kCameraZ - 10}),
                         radarAt("Radar", "AI", 50)}));
        game.run(2);
        test::launch(game.world(), "caminhao", c.playerKmh);
        // Gives the truck a second at speed before the measurement; the car waits at z 30, outside
        // the volume.
        game.run(1);
        object("carro")->transform().setPosition(
            {0, 0, kCameraZ}); // the car drives into the volume
        // Lets physics notice the car in the volume and the camera react, before the speed is
        // read.
        game.frames(2);
        float measured = object("camera")->getComponent<Radar>()->velocidadi;
        // The truck's speed is read a little later than the camera took it, hence the tolerance of
        // 3 km/h.
        EXPECT_NEAR(measured, speedOf("caminhao"), 3) << "the player's speed, not the car's";
        // Measured at about 70 against a limit of 50, the player pays 520; at rest nothing is due.
        EXPECT_EQ(DataGame::Result, c.fined ? -520 : 0);
    }
}

// The truck gets a second box collider on the same tagged object. One pass then brings two entries
// into the volume and costs 2 * 520 = 1040.
TEST_F(SpeedCamera, EachTaggedColliderOfAVehicleIsFinedOnItsOwn) {
    driveThrough(
        {test::ground(),
         test::truck(
             "caminhao", "Player", {0, 1.2f, 0},
             R"(, { "type": "BoxCollider", "center": [0, 2.4, -1], "size": [2.4, 1.2, 5] })"),
         radarAt("Radar", "Player", 40)},
        "caminhao", 60);
    EXPECT_EQ(fines(), 2);
    EXPECT_EQ(DataGame::Result, -1040);
}

// Each fine starts routines that end the notice and the display 4 s later, without regard to later
// fines. With fines at t and t + 2, the first set ends at t + 4 and wipes what the second pass is
// showing, 2 s before its own time.
TEST_F(SpeedCamera, TwoFinesTwoSecondsApartTheFirstRoutinesEndTheNoticeAndTheDisplay) {
    driveThrough({test::ground(), test::truck("caminhao", "Player", {0, 1.2f, 0}),
                  radarAt("Radar", "Player", 40)},
                 "caminhao", 60);
    ASSERT_EQ(fines(), 1);
    double first = fineTime(0);
    // Back before the camera at speed, to pass a second time about 2 s after the first.
    runUntil([&] { return game.world().time().time >= first + 1.5; }, 3);
    // Puts the truck 8 m before the volume's near face, which it covers in about half a second at
    // 60 km/h. Together with the 1.5 s waited above, that places the second fine about 2 s after
    // the first.
    object("caminhao")->transform().setPosition({0, 0.9f, kCameraZ - 9});
    test::launch(game.world(), "caminhao", 60);
    runUntil([&] { return fines() == 2; }, 2);
    // The time of the second fine is read next and would be -1 if it had never come.
    ASSERT_EQ(fines(), 2);
    double second = fineTime(1);
    EXPECT_NEAR(second - first, 2, 0.5);
    EXPECT_EQ(DataGame::Result, -1040);
    EXPECT_NE(shown(), "") << "the second measurement";

    // The moment of the switch-off is bracketed by 0.05 s, three frames, on either side of first +
    // 4.
    runUntil([&] { return game.world().time().time >= first + 4 - 0.05; }, 5);
    EXPECT_TRUE(noticeOn());
    runUntil([&] { return game.world().time().time >= first + 4 + 0.05; }, 1);
    // Rules out the second pass's routines as the cause of what follows, as their 4 s are not over
    // yet.
    ASSERT_LT(game.world().time().time, second + 4) << "the second pass's routines still run";
    EXPECT_FALSE(noticeOn()) << "the first pass's routine switched it off";
    EXPECT_EQ(shown(), "") << "and cleared the second measurement early";
    runUntil([&] { return game.world().time().time >= second + 4.05; }, 3);
    EXPECT_FALSE(noticeOn());
}

TEST_F(SpeedCamera, AFineFrom300Leaves220OwedAndTheMoneyDisplayStoresItThatFrame) {
    // Stored before the scene loads, so that DataGame starts from 300; the assertion on Result
    // below confirms that it did.
    game.prefs().setFloat("Dinheiro", 300);
    game.loadScene(test::scene(
        {R"({ "id": "data", "tag": "DATA", "components": [ { "type": "DataGame" } ] })",
         R"({ "id": "money", "name": "Dinheiro", "components": [ { "type": "Text" }, { "type": "Dinheiro", "MoneyUI": { "ref": "money" } } ] })",
         test::ground(), test::truck("caminhao", "Player", {0, 1.2f, 0}),
         radarAt("Radar", "Player", 40)}));
    game.run(2);
    ASSERT_EQ(DataGame::Result, 300);
    test::launch(game.world(), "caminhao", 60);
    // Ends with the very frame in which the fine is logged, so the stored value checked next must
    // have been written in that frame.
    runUntil([&] { return fines() == 1; }, 5);
    EXPECT_EQ(DataGame::Result, -220);
    EXPECT_EQ(game.prefs().getFloat("Dinheiro"), -220)
        << "stored by the display in the frame of the fine";
    // Writes the preferences out before the restart, so the last check reads what was stored and
    // not what was still in memory.
    game.prefs().flush();
    game.restart();
    EXPECT_EQ(game.prefs().getFloat("Dinheiro"), -220) << "and there for the next run";
}

// The limit is only 10 and the object comes at 60 km/h with the camera's own tag, so the one thing
// that can prevent a fine is the lack of a controller on a Player object.
TEST_F(SpeedCamera, WithoutAPlayersControllerARadarIgnoresPasses) {
    struct Case {
        const char* why;
        std::vector<std::string> objects;
        bool destroyPlayer; // after the first frame
    } cases[] = {
        {"no object tagged Player",
         {test::truck("caminhao", "Player2", {0, 1.2f, 0}), radarAt("Radar", "Player2", 10)},
         false},
        {"the Player object has no vehicle controller",
         {R"({ "id": "caminhao", "tag": "Player", "position": [0, 1.2, 0], "components": [
              { "type": "Rigidbody", "useGravity": false }, { "type": "BoxCollider", "size": [2, 2, 6] } ] })",
          radarAt("Radar", "Player", 10)},
         false},
        {"the player's truck was destroyed",
         {test::truck("jogador", "Player", {30, 1.2f, 0}),
          test::truck("caminhao", "AI", {0, 1.2f, 0}), radarAt("Radar", "AI", 10)},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        DataGame::Result = 100;
        game.world().log().clear();
        std::vector<std::string> objects = c.objects;
        objects.push_back(test::ground());
        game.loadScene(test::scene(objects));
        // One frame passes with the player still there, so in the last case the camera has had the
        // chance to find a truck that is then destroyed.
        game.frames(1);
        if (c.destroyPlayer)
            game.world().destroy(object("jogador"));
        game.run(1);
        test::launch(game.world(), "caminhao", 60);
        // With its centre at z 38, a body 6 m long such as the plain box above reaches to z 41,
        // through the whole volume.
        runUntil([&] { return object("caminhao")->transform().position().z > kCameraZ - 2; }, 5);
        ASSERT_GT(object("caminhao")->transform().position().z, kCameraZ - 2)
            << "it reached the camera";
        // A pass that was measured would leave a routine waiting to clear the display or the
        // notice.
        EXPECT_EQ(game.world().routines().running(), 0u) << "no routine begun";
        EXPECT_EQ(fines(), 0);
        EXPECT_EQ(DataGame::Result, 100);
        EXPECT_FALSE(noticeOn());
        EXPECT_EQ(object("camera")->getComponent<Radar>()->velocidadi, 0);
    }
}

// Radar2 reads whichever controller comes first in the scene, not that of the vehicle entering. In
// the second case the bus passes at 60 over a limit of 40, but the parked truck's near-zero speed
// is judged and no fine follows. A fine here is 430, not 520.
TEST_F(SpeedCamera, Radar2MeasuresTheFirstControllerFoundAndFines430) {
    struct Case {
        const char* why;
        const char* first; // the truck that comes first in the scene
        const char* driver;
        bool fined;
    } cases[] = {
        {"the vehicle that enters is the one found", "onibus", "onibus", true},
        {"a truck at rest elsewhere is the one found", "parado", "onibus", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        DataGame::Result = 0;
        game.world().log().clear();
        std::string bus = test::truck("onibus", "AIBus", {0, 1.2f, 0});
        std::string parked = test::truck("parado", "Untagged", {30, 1.2f, 0});
        // The order in which the two trucks are listed decides which controller is found; the bus
        // drives in both cases.
        bool busFirst = std::string(c.first) == "onibus";
        driveThrough({test::ground(), busFirst ? bus : parked, busFirst ? parked : bus,
                      radarAt("Radar2", "AIBus", 40)},
                     c.driver, 60);
        Radar2* radar = object("camera")->getComponent<Radar2>();
        // Compares addresses, so it proves which truck was found even if both had the same speed.
        EXPECT_EQ(radar->Bus.get(), object(c.first)->getComponent<VehicleController>());
        EXPECT_EQ(DataGame::Result, c.fined ? -430 : 0);
        EXPECT_EQ(noticeOn(), c.fined);
        if (!c.fined) {
            EXPECT_LT(radar->Vel, 2) << "the parked truck's speed";
        }
    }
}

TEST_F(SpeedCamera, Radar2IgnoresPassesUntilItsLateLookUpFindsAController) {
    // The only VehicleController written into this scene sits on an inactive object, which the
    // look-up doesn't find until the test switches it on.
    game.loadScene(test::scene(
        {test::ground(), test::kinematicCar("carro", "AI", {0, 0, kCameraZ - 10}),
         R"({ "id": "caminhao", "name": "caminhao", "active": false, "position": [30, 1.2, 0],
                                     "components": [ { "type": "BoxCollider", "center": [0, 0.9, 0], "size": [2.5, 1.6, 7.5] },
                                                     { "type": "VehicleController" } ] })",
         radarAt("Radar2", "AI", 40)}));
    game.run(1);
    GameObject* car = object("carro");
    Radar2* radar = object("camera")->getComponent<Radar2>();
    car->transform().setPosition({0, 0, kCameraZ});
    game.frames(2);
    EXPECT_FALSE(radar->Bus);
    EXPECT_EQ(game.world().routines().running(), 0u);
    EXPECT_EQ(DataGame::Result, 0) << "no controller yet: ignored";

    // The car has to leave the volume first, so that its return counts as a new entry.
    car->transform().setPosition({0, 0, kCameraZ - 10});
    // Searches the object list because the truck is still inactive here.
    for (auto& g : game.world().objects())
        if (g->name == "caminhao")
            g->setActive(true);
    game.run(2);
    ASSERT_TRUE(radar->Bus) << "found by the late frame step";
    test::launch(game.world(), "caminhao", 70);
    game.frames(1);
    // The truck drives at x 30, outside the volume; the car entering again is what triggers the
    // measurement.
    car->transform().setPosition({0, 0, kCameraZ});
    game.frames(2);
    EXPECT_EQ(DataGame::Result, -430);
    // About 70 is the truck's speed; the car is merely placed by hand.
    EXPECT_NEAR(radar->Vel, 70, 5);
}

} // namespace
