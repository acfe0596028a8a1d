// Toll plazas on the real physics: which vehicles open the barrier, the arm's motion, the blocking
// object.
#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "rules/mep_pedagio.h"
#include "support/fixtures.h"
#include "support/road.h"

using namespace tg;

namespace {

// Entry volume at z 20, arm and blocking object at 26, exit volume at 32.
std::string plaza() {
    // Both volumes point to the same plaza through scriptPedagio, so entries and exits meet in one
    // MepPedagio. The entry volume spans z 19 to 21 and the exit volume z 31 to 33, which leaves
    // room to stand between them.
    return R"({ "id": "pedagio", "name": "Pedagio", "position": [0, 0, 26], "components": [
                  { "type": "MepPedagio", "objBloqueio": { "ref": "bloqueio" }, "objetoPraRotacionar": { "ref": "cancela" } } ] },
              { "id": "cancela", "name": "Cancela", "parent": "pedagio", "position": [-3, 1, 0] },
              { "id": "bloqueio", "name": "Bloqueio", "parent": "pedagio", "position": [0, 1, -9],
                "components": [ { "type": "BoxCollider", "size": [6, 2, 0.5] } ] },
              )" +
           test::volume(
               "entrada", {0, 1.5f, 20}, {6, 3, 2},
               R"(, { "type": "MepPedagioEntrada", "scriptPedagio": { "ref": "pedagio" } })") +
           ",\n" +
           test::volume(
               "saida", {0, 1.5f, 32}, {6, 3, 2},
               R"(, { "type": "MepPedagioSaida", "scriptPedagio": { "ref": "pedagio" } })");
}

struct TollPlaza : ::testing::Test {
    test::GameFixture game;

    void load(const std::vector<std::string>& vehicles) {
        std::vector<std::string> objects = {test::ground(), plaza()};
        objects.insert(objects.end(), vehicles.begin(), vehicles.end());
        game.loadScene(test::scene(objects));
        // The blocking object is active in the scene; the plaza switches it off during this first
        // frame, so tests begin with it gone.
        game.frames(1);
    }
    // A few physics steps, so the volumes know what stands in them.
    void settle() { game.run(0.1); }
    GameObject* object(const std::string& name) { return game.world().find(name); }
    MepPedagio& plazaState() { return *object("Pedagio")->getComponent<MepPedagio>(); }
    bool blocking() {
        // The list also holds the object while it is switched off.
        for (auto& g : game.world().objects())
            if (g->name == "Bloqueio")
                return g->activeSelf();
        return false;
    }
    // How far the arm stands from shut, in degrees.
    float armOpen() {
        // The arm is authored without a rotation, so identity means shut. The angle has no sign:
        // 90 says how far the arm turned, not which way.
        return angleBetween(object("Pedagio/Cancela")->transform().localRotation(), identityQuat());
    }
    // Moves a kinematic vehicle to z, and lets physics see it.
    void place(const std::string& name, float z) {
        // The vehicle jumps to z without touching what lies between, so each entry and each exit
        // needs a stop of its own.
        object(name)->transform().setPosition({0, 0, z});
        settle();
    }
};

TEST_F(TollPlaza, PlayerBusAndSecondPlayerOpenTheBarrierTrafficCarsDoNot) {
    struct Case {
        const char* tag;
        bool opens;
    } cases[] = {
        {"Player", true}, {"Player2", true}, {"AIBus", true}, {"AI", false}, {"Untagged", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        load({test::kinematicCar("carro", c.tag, {0, 0, 10})});
        EXPECT_FALSE(blocking()) << "switched off at the first frame";
        place("carro", 20);
        // With 5 % of the remaining angle covered per frame, 120 frames leave 90 * 0.95^120, about
        // 0.2 degrees, which is inside the tolerance of 1.
        game.run(2);
        EXPECT_EQ(plazaState().temVeiculoEsperando, c.opens);
        EXPECT_EQ(blocking(), c.opens);
        EXPECT_NEAR(armOpen(), c.opens ? 90 : 0, 1);
        place("carro", 32);
        // Shutting is tied to leaving the exit volume, so the car is first put into it and then
        // moved beyond it.
        place("carro", 40);
        game.run(2);
        EXPECT_EQ(plazaState().veiculoAcabouDeSair, c.opens);
        EXPECT_FALSE(blocking());
        EXPECT_NEAR(armOpen(), 0, 1) << "shut again";
    }
}

TEST_F(TollPlaza, ThePlayersTruckDrivesThroughOnItsController) {
    load({test::truck("caminhao", "Player", {0, 1.2f, 0})});
    game.run(2);
    test::launch(game.world(), "caminhao", 30);
    // At 30 km/h, about 8.3 m/s, reaching z 45 takes between 5 and 6 s; the limit only keeps a
    // stuck truck from looping forever.
    double end = game.world().time().time + 10;
    bool sawOpen = false;
    while (object("caminhao")->transform().position().z < 45 && game.world().time().time < end) {
        game.frames(1);
        // Sampled in every frame, because the barrier is shut again by the time the truck has
        // passed. Both conditions must hold in the same frame.
        sawOpen = sawOpen || (plazaState().liberando() && blocking());
    }
    EXPECT_TRUE(sawOpen);
    EXPECT_TRUE(plazaState().veiculoAcabouDeSair);
    EXPECT_FALSE(blocking());
}

TEST_F(TollPlaza, TheFirstOfTwoVehiclesToLeaveShutsTheBarrierOnTheOther) {
    load({test::kinematicCar("onibus", "AIBus", {0, 0, 10}),
          test::kinematicCar("caminhao", "Player", {0, 0, 5})});
    // Both vehicles go through the entry volume and stop at z 26, between the volumes, before the
    // bus alone moves on.
    place("onibus", 20);
    place("onibus", 26);
    place("caminhao", 20);
    place("caminhao", 26);
    game.run(1);
    ASSERT_TRUE(blocking());
    place("onibus", 32);
    place("onibus", 40);
    EXPECT_FALSE(blocking()) << "the truck is still between the volumes";
    // The plaza keeps one state for all vehicles and doesn't count them, so a single exit ends the
    // release.
    EXPECT_FALSE(plazaState().liberando());
    game.run(2);
    EXPECT_NEAR(armOpen(), 0, 1);
}

TEST_F(TollPlaza, ALeaveWithoutAnEntryStillCountsAsVehicleLeft) {
    load({test::kinematicCar("carro", "Player", {0, 0, 32})});
    // Physics must first register the car standing in the exit volume, or moving it away would not
    // count as leaving.
    settle();
    EXPECT_FALSE(plazaState().temVeiculoEsperando);
    place("carro", 40);
    EXPECT_TRUE(plazaState().veiculoAcabouDeSair);
    EXPECT_FALSE(blocking());
    EXPECT_NEAR(armOpen(), 0, 1e-3) << "nothing moved";
}

// The share covered matches 3 * dt, limited to 1: 0.05 of 90 degrees is 4.5 at 1/60 s, the whole
// way at 1/3 s, and at 0.5 s the 1.5 is cut to 1.
TEST_F(TollPlaza, TheArmCoversAShareOfWhatIsLeftEachFrameAndNeverOvershoots) {
    struct Case {
        const char* why;
        float dt;
        float afterOneFrame; // degrees open
    } cases[] = {
        {"5 % a frame at 60 frames a second", 1.0f / 60, 4.5f},
        {"a third of a second: straight to the target", 1.0f / 3, 90},
        {"longer still: clamped, no overshoot", 0.5f, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        load({});
        // Set by hand in place of a vehicle at the entry, so that the arm starts from shut with
        // exactly one frame of the chosen length.
        plazaState().temVeiculoEsperando = true;
        game.frames(1, c.dt);
        EXPECT_NEAR(armOpen(), c.afterOneFrame, 0.01);
    }
    load({});
    plazaState().temVeiculoEsperando = true;
    float last = 0;
    for (int i = 0; i < 600; ++i) {
        game.frames(1);
        // The slack of 0.001 degrees allows for rounding in the rotation once the steps become
        // tiny.
        ASSERT_GE(armOpen(), last - 1e-3f) << "approaches monotonically";
        last = armOpen();
    }
    // After 600 frames, ten seconds, the remaining share of 0.95^600 is far below the tolerance.
    EXPECT_NEAR(last, 90, 0.01);
    EXPECT_LE(last, 90.001);
}

} // namespace
