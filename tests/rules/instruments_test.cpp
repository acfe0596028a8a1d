// The fuel bar's fill, drain and colours, and the speedometer needle on the real truck.
#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "rules/sistema_de_gasolina_e_sono.h"
#include "rules/velocimetro.h"
#include "support/fixtures.h"
#include "support/road.h"

using namespace tg;

namespace {

// The tests compare these with EXPECT_EQ, so each channel has to be the very float the bar
// assigns; a rounded decimal in place of 235 / 255 could miss it by a bit.
const Color kVerde{0, 1, 0, 1};
const Color kAmarelo{1, 235 / 255.0f, 4 / 255.0f, 1};
const Color kVermelho{1, 0, 0, 1};

// A bar whose slider starts at `level`; `drain` per second (the default when negative).
std::string fuelScene(float level, float drain = -1) {
    // A negative drain leaves the key out of the JSON, so the component keeps its own rate, while
    // 0 is written out and really stops the drain. The text starts with a comma because it is
    // appended behind the last reference of the fuel component.
    std::string rate = drain < 0 ? "" : R"(, "variaçaoDeConsumo": )" + std::to_string(drain);
    return R"({ "objects": [
        { "id": "canvas", "name": "Canvas", "components": [ { "type": "Canvas" } ] },
        { "id": "up", "name": "UP", "parent": "canvas", "components": [ { "type": "Image" } ] },
        { "id": "down", "name": "DOWN", "parent": "canvas", "components": [ { "type": "Image", "color": [0.2, 0.2, 0.2, 1] } ] },
        { "id": "slider", "name": "Nivel", "parent": "canvas", "components": [ { "type": "Slider", "value": )" +
           std::to_string(level) + R"( } ] },
        { "id": "fuel", "name": "Gasolina", "components": [ { "type": "SistemaDeGasolinaESono",
            "UPGasolina": { "ref": "up" }, "DOWNGasolina": { "ref": "down" }, "controleDeGasolina": { "ref": "slider" })" +
           rate + " } ] } ] }";
}

// GoogleTest builds a new fixture, and so a new game, for each TEST_F; only the cases looped over
// inside one test share it.
struct Instruments : ::testing::Test {
    test::GameFixture game;
    // Looked up again at each call, so it also holds after a test has loaded another scene. The
    // path must match the names in fuelScene, since the result is dereferenced at once.
    Image& up() { return *game.world().find("Canvas/UP")->getComponent<Image>(); }
    Slider& slider() { return *game.world().find("Canvas/Nivel")->getComponent<Slider>(); }
};

TEST_F(Instruments, BarColourThresholdsTestedInOrderTheLastMatchWinning) {
    struct Case {
        float level;
        Color expected;
    } cases[] = {
        {1, kVerde},         // full
        {0.5001f, kVerde},   // above half, however little
        {0.5f, kAmarelo},    // exactly half
        {0.3001f, kAmarelo}, // just above the red line
        {0.3f, kVermelho},   // exactly 0.3: both later tests match, red wins
        {0, kVermelho},      // empty
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        game.loadScene(fuelScene(c.level, 0)); // no drain: the level stays exactly where it was put
        game.frames(1);
        // Exact equality holds only if the level survives the six decimals that std::to_string
        // writes into the scene (0.3001 becomes 0.300100) and nothing is drained.
        EXPECT_EQ(slider().value(), c.level);
        EXPECT_EQ(up().color, c.expected);
        EXPECT_EQ(up().fillAmount(), c.level);
    }
}

TEST_F(Instruments, TheFillShowsTheLevelBeforeThisFramesDrain) {
    game.loadScene(fuelScene(1));
    game.frames(1);
    EXPECT_EQ(up().type, Image::Type::Filled);
    EXPECT_EQ(up().fillMethod, Image::FillMethod::Horizontal);
    EXPECT_EQ(up().fillOrigin, Image::FillOrigin::Left);
    EXPECT_EQ(up().fillAmount(), 1);
    // The default drain is 0.01 a second and a frame lasts 1/60 s, so the slider is already at
    // about 0.99983 while the fill still shows 1.
    EXPECT_NEAR(slider().value(), 1 - 0.01 / 60, 1e-6);
    // Taken before the next frame, because that frame copies this level into the fill and then
    // lowers the slider again.
    float before = slider().value();
    game.frames(1);
    EXPECT_EQ(up().fillAmount(), before) << "one frame behind";
}

// At 0.01 a second the level after t seconds is 1 - 0.01 t: 0.5 at 50 s, 0.3 at 70 s and 0 at 100
// s. Each change is probed half a second to either side, where the level is 0.005 off the
// threshold, far more than the one-frame lag of the colour.
TEST_F(Instruments, AFullBarTurnsYellowAt50sRedAt70sAndStopsEmptyAt100s) {
    game.loadScene(fuelScene(1));
    struct Step {
        double at;
        Color colour;
    } steps[] = {{49.5, kVerde},    {50.5, kAmarelo},   {69.5, kAmarelo},
                 {70.5, kVermelho}, {100.5, kVermelho}, {130, kVermelho}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.at);
        // The steps hold absolute game times but run() takes a duration, so the clock is
        // subtracted; the times must therefore ascend.
        game.run(s.at - game.world().time().time);
        EXPECT_EQ(up().color, s.colour);
    }
    // Without the clamp the level would be -0.3 after 130 s.
    EXPECT_EQ(slider().value(), 0) << "kept at the slider's minimum";
    EXPECT_EQ(slider().minValue(), 0);
    EXPECT_EQ(slider().maxValue(), 1);
}

// The truck with a speedometer whose needle was authored at `startZ` degrees.
std::string needleScene(float startZ) {
    // The needle's x and y are 10 and 20, not 0, so a rule that overwrote them while turning z
    // would be noticed.
    return test::scene(
        {test::ground(),
         test::truck("caminhao", "Player", {0, 1.2f, 0},
                     R"(, { "type": "Velocimetro", "ponteiroEixoZ": { "ref": "ponteiro" } })"),
         R"({ "id": "ponteiro", "name": "Ponteiro", "rotation": [10, 20, )" +
             std::to_string(startZ) + "] }"});
}

// The needle's turn about z, in (-180, 180].
float needleZ(World& w) {
    // An angle of 330 comes out as -30, while 180 stays as it is.
    float z = w.find("Ponteiro")->transform().localEulerAngles().z;
    return z > 180 ? z - 360 : z;
}

TEST_F(Instruments, AtRestTheNeedleStandsAtMinusItsStartAngle) {
    struct Case {
        float startZ, atRest;
    } cases[] = {{0, 0}, {30, -30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startZ);
        game.loadScene(needleScene(c.startZ));
        game.run(3); // settled on the suspension
        Velocimetro& v = *game.world().find("caminhao")->getComponent<Velocimetro>();
        EXPECT_NEAR(v.startEulerAngles.z, c.startZ, 1e-3);
        EXPECT_LT(v.velocidade, 0.5);
        // The needle turns half a degree per km/h, so a leftover speed below 0.5 km/h moves it by
        // less than 0.25 degrees, inside the 0.3 allowed.
        EXPECT_NEAR(needleZ(game.world()), c.atRest, 0.3);
        Vec3 e = game.world().find("Ponteiro")->transform().localEulerAngles();
        EXPECT_NEAR(e.x, 10, 1e-3) << "x and y kept";
        EXPECT_NEAR(e.y, 20, 1e-3);
    }
}

TEST_F(Instruments, TheNeedleShowsTheFullSpeedBackwardsAndSideways) {
    struct Case {
        const char* why;
        Vec3 velocity; // m/s
    } cases[] = {
        {"forwards", {0, 0, 10}},
        {"backwards", {0, 0, -10}},
        {"sliding sideways", {10, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        game.loadScene(needleScene(0));
        game.run(2);
        GameObject* truck = game.world().find("caminhao");
        // Setting the body's velocity directly gives a backward or sideways motion without turning
        // the truck. Only three frames follow, so the tyres have little time to slow it down.
        truck->getComponent<Rigidbody>()->velocity = c.velocity;
        game.frames(3);
        Velocimetro& v = *truck->getComponent<Velocimetro>();
        // The length of the whole vector is used, not its forward part, so the three directions
        // should all read about 10 m/s * 3.6 = 36 km/h.
        float speed = glm::length(truck->getComponent<Rigidbody>()->velocity) * 3.6f;
        EXPECT_FLOAT_EQ(v.velocidade, speed) << "read from the body this frame";
        EXPECT_NEAR(v.velocidade, 36, 4);
        // At 36 km/h the needle stands at -18 degrees, whichever way the truck moves.
        EXPECT_NEAR(needleZ(game.world()), -0.5f * speed, 0.05) << "turns the negative way";
    }
}

} // namespace
