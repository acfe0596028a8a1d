// Camera nudging within its limits, the two-camera switch, the drag threshold and the turning sky.
#include <gtest/gtest.h>

#include "camera/posic_camera.h"
#include "camera/troca_cam.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "state/data_game.h"
#include "support/fixtures.h"

using namespace tg;

namespace {

// A camera under a parent turned by `parentEuler`, with its six buttons; the height-up button
// also carries a scene binding that the camera must drop.
std::string cameraRig(const std::string& parentEuler) {
    // Each entry starts with a comma because the list is appended straight after the camera
    // object. Id and name are the same, so the camera can refer to a button by id and the tests
    // can find it by name.
    std::string buttons;
    for (const char* b : {"AlturaMais", "AlturaMenos", "AnguloMais", "AnguloMenos", "DistanciaMais",
                          "DistanciaMenos"}) {
        // Only this button gets a binding, one that would change the money on a click, so a
        // binding that survives shows up in DataGame::Result.
        std::string binding =
            std::string(b) == "AlturaMais"
                ? R"(, "onClick": [ { "target": { "ref": "dinheiro" }, "component": "Dinheiro", "operation": "VIAGEM4100" } ])"
                : "";
        buttons += std::string(R"(, { "id": ")") + b + R"(", "name": ")" + b +
                   R"(", "components": [ { "type": "Button")" + binding + " } ] }";
    }
    return R"({ "objects": [
      { "id": "dinheiro", "name": "Dinheiro", "components": [ { "type": "Dinheiro" } ] },
      { "id": "suporte", "name": "Suporte", "rotation": )" +
           parentEuler + R"( },
      { "id": "cam", "name": "Camera", "parent": "suporte", "position": [0, 1.5, -4], "rotation": [10, 20, 0],
        "components": [ { "type": "PosicCamera",
          "botaoAlturaMais": { "ref": "AlturaMais" }, "botaoAlturaMenos": { "ref": "AlturaMenos" },
          "botaoAnguloMais": { "ref": "AnguloMais" }, "botaoAnguloMenos": { "ref": "AnguloMenos" },
          "botaoDistanciaMais": { "ref": "DistanciaMais" }, "botaoDistanciaMenos": { "ref": "DistanciaMenos" } } ] } )" +
           buttons + " ] }";
}

struct CameraTest : ::testing::Test {
    test::GameFixture game;
    // Calls click() directly, with no pointer or canvas involved, and steps no frames between
    // presses: the camera has to move and clamp within the click itself.
    void press(const std::string& button, int times) {
        for (int i = 0; i < times; ++i)
            game.world().find(button)->getComponent<Button>()->click();
    }
};

TEST_F(CameraTest, PressesStayWithinTheLimitsAroundTheStartPose) {
    // The rows show the step sizes. Eight sideways presses move the unlimited z by 0.4, so a step
    // is 0.05 and the 0.3 limit is reached at the sixth press, leaving the seventh without effect.
    // Two angle presses give 6, so a step is 3 degrees, and nine would reach 27 if the limit of 25
    // did not stop them.
    struct Case {
        const char* why;
        const char* parent;
        const char* button;
        int presses;
        Vec3 offset; // expected local position minus the start
        float incAngle;
    } cases[] = {
        {"ten height steps stop at the 0.3 limit", "[0, 0, 0]", "AlturaMais", 10, {0, 0.3f, 0}, 0},
        {"and the same downwards", "[0, 0, 0]", "AlturaMenos", 10, {0, -0.3f, 0}, 0},
        {"nine angle steps stop at -25, not -27", "[0, 0, 0]", "AnguloMais", 9, {0, 0, 0}, -25},
        {"the other way turns positive", "[0, 0, 0]", "AnguloMenos", 2, {0, 0, 0}, 6},
        {"sideways steps stop at 0.3", "[0, 0, 0]", "DistanciaMais", 7, {0.3f, 0, 0}, 0},
        // The world's right of a camera under a parent turned 90 degrees is the parent's -z:
        // the unlimited local z moves, x stays.
        {"sideways under a turned parent", "[0, 90, 0]", "DistanciaMais", 8, {0, 0, -0.4f}, 0},
        // Rolled 90 degrees, "up" in the world is the parent's -x: the x limit holds a height step.
        {"both limits after either step", "[0, 0, 90]", "AlturaMais", 10, {-0.3f, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The money is static and outlives a scene, so it is cleared for each case.
        DataGame::Result = 0;
        // A fresh scene per case brings back the start pose; otherwise the offsets of one case
        // would use up the limits of the next.
        game.loadScene(cameraRig(c.parent));
        game.frames(1);
        auto* cam = game.world().find("Suporte/Camera")->getComponent<PosicCamera>();
        // The rig places the camera at [10, 20, 0], so a zero here shows that the tilt from the
        // scene is discarded, not merely left alone.
        EXPECT_EQ(cam->transform().localEulerAngles(), Vec3(0, 0, 0))
            << "the start pose is upright";
        press(c.button, c.presses);
        // Measured in the parent's space, which is why a step along a world axis can appear on
        // another axis when the parent is turned.
        Vec3 offset = cam->transform().localPosition() - cam->startPosition;
        EXPECT_NEAR(offset.x, c.offset.x, 1e-4f);
        EXPECT_NEAR(offset.y, c.offset.y, 1e-4f);
        EXPECT_NEAR(offset.z, c.offset.z, 1e-4f);
        EXPECT_FLOAT_EQ(cam->incAngle, c.incAngle);
        // Compares a quaternion component instead of an Euler angle, which could read 335 for -25.
        // For -25 degrees it is sin(-12.5), about -0.216, so the sign shows the direction of the
        // turn as well.
        EXPECT_NEAR(cam->transform().localRotation().y, angleAxis(c.incAngle, kUp).y, 1e-5f);
        EXPECT_EQ(DataGame::Result, 0) << "the scene's own binding was dropped";
    }
}

TEST_F(CameraTest, TheSwitchCyclesZeroOneTwoAndBack) {
    game.loadScene(R"({ "objects": [
      { "id": "c1", "name": "Camera1" }, { "id": "c2", "name": "Camera2", "active": false },
      { "id": "troca", "name": "Troca", "components": [ { "type": "TrocaCam",
          "Camera1": { "ref": "c1" }, "Camera2": { "ref": "c2" } } ] } ] })");
    auto* troca = game.world().find("Troca")->getComponent<TrocaCam>();
    GameObject* c1 = troca->Camera1.get();
    GameObject* c2 = troca->Camera2.get();
    // There are three states but two cameras: 1 and 2 both show the second one, so the second
    // press changes the number and not the picture. The fourth press checks that the cycle starts
    // again after 0.
    struct Step {
        int state; // after the press
        bool first, second;
    } steps[] = {{1, false, true}, {2, false, true}, {0, true, false}, {1, false, true}};
    game.frames(1);
    EXPECT_TRUE(c1->activeSelf());
    EXPECT_FALSE(c2->activeSelf());
    for (const Step& s : steps) {
        troca->TrocarCam(1);
        // The cameras are read only after a frame, which gives the switch time to apply the new
        // state to both objects.
        game.frames(1);
        SCOPED_TRACE(s.state);
        EXPECT_EQ(troca->CamAtiva, s.state);
        EXPECT_EQ(c1->activeSelf(), s.first);
        EXPECT_EQ(c2->activeSelf(), s.second);
    }
    // Both cameras are now on, without a press; one frame must turn the first off again, so the
    // state decides and not the last change made from outside.
    c1->setActive(true); // switched by something else while in state 1
    game.frames(1);
    EXPECT_FALSE(c1->activeSelf()) << "the state is enforced again";
}

TEST_F(CameraTest, DragThresholdIsTheCeilingOfTheShareOfTheScreenWidth) {
    // Two widths pin down the rounding. A share of 0.015, for instance, gives 16.2 and 10.8
    // pixels, which round up to 17 and 11; rounding to the nearest would give 16 for the first.
    for (auto [width, pixels] : {std::pair{1080, 17}, {720, 11}}) {
        // Set before the scene is loaded, so the components see this width from their first frame.
        game.engine().device().screenWidth = width;
        game.loadScene(
            R"({ "objects": [ { "id": "es", "name": "EventSystem", "components": [ { "type": "EventSystem" } ] },
          { "id": "d", "name": "Drag", "components": [ { "type": "DragSensitivity" } ] } ] })");
        game.frames(1);
        EXPECT_EQ(game.world().find("EventSystem")->getComponent<EventSystem>()->pixelDragThreshold,
                  pixels)
            << width;
    }
}

TEST_F(CameraTest, TheSkyTurnsWithTheGameTime) {
    game.loadScene(R"({ "objects": [
      { "id": "s", "name": "RenderSettings", "components": [ { "type": "RenderSettings", "skybox": { "shader": "Sky" } } ] },
      { "id": "g", "name": "GameManagers", "components": [ { "type": "GameManagers", "skyboxspeed": 2 } ] } ] })");
    game.run(3);
    Material& sky = *RenderSettings::of(game.world())->skybox;
    // After a run the clock already stands one step past the time the last frame worked with, so
    // that step is taken off. At speed 2 the sky has then turned by nearly 6 after 3 s.
    double last =
        game.world().time().time - game.world().time().deltaTime; // the last frame's clock
    EXPECT_NEAR(sky.getFloat("_Rotation"), last * 2, 1e-4);
}

} // namespace
