// The chase rig behind the real truck: settles behind it, lags in a turn, eases alike at any rate.
#include <gtest/gtest.h>

#include <cmath>

#include "camera/camera_seguir.h"
#include "platform/core/transform.h"
#include "support/fixtures.h"
#include "support/road.h"

using namespace tg;

namespace {

float headingOf(const Transform& t) {
    return glm::degrees(std::atan2(t.forward().x, t.forward().z));
}

float gap(float a, float b) {
    float d = std::fmod(b - a + 540.0f, 360.0f) - 180.0f;
    return d;
}

std::string rig(const std::string& fields = "") {
    return R"({ "id": "rig", "name": "Seguir", "components": [ { "type": "CameraSeguir")" + fields +
           R"( } ] },
      { "id": "cam", "name": "Camera", "parent": "rig", "position": [0, 5, -15],
        "components": [ { "type": "Camera" } ] })";
}

TEST(ChaseCamera, SettlesBehindTheTruckAndLagsThroughATurn) {
    test::GameFixture game;
    game.loadScene(
        test::scene({test::ground(), test::truck("caminhao", "Player", {0, 1.2f, 0}), rig()}));
    Input& in = game.world().input();
    Transform& truck = game.world().find("caminhao")->transform();
    Transform& rigT = game.world().find("Seguir")->transform();
    Transform& cam = game.world().find("Seguir/Camera")->transform();

    in.pressKey("w");
    game.run(8);
    // Straight on at speed: the camera sits behind and above the truck, looking its way.
    Vec3 behind = truck.position() - truck.forward() * 15.0f;
    EXPECT_LT(
        glm::distance(Vec3(cam.position().x, 0, cam.position().z), Vec3(behind.x, 0, behind.z)),
        2.0f);
    EXPECT_NEAR(cam.position().y - truck.position().y, 5, 0.5);
    EXPECT_LT(std::abs(gap(headingOf(rigT), headingOf(truck))), 0.5f);
    float lagAtSpeed = glm::distance(rigT.position(), truck.position());
    EXPECT_GT(lagAtSpeed, 0.1f) << "a little behind in time";
    EXPECT_LT(lagAtSpeed, 3.0f);

    // In the turn the rig's heading trails the truck's, on the same side.
    in.pressKey("d");
    float most = 0;
    for (int i = 0; i < 120; ++i) {
        game.frames(1);
        most = std::max(most, gap(headingOf(rigT), headingOf(truck)));
    }
    EXPECT_GT(gap(headingOf(rigT), headingOf(truck)), 0.5f) << "still catching up, turning right";
    EXPECT_GT(most, 1.0f);
    EXPECT_GT(gap(0, headingOf(rigT)), 3.0f) << "but it swings with the truck";

    // Straight again: it catches up.
    in.releaseKey("d");
    in.releaseKey("w");
    game.run(4);
    EXPECT_LT(std::abs(gap(headingOf(rigT), headingOf(truck))), 0.5f);
}

TEST(ChaseCamera, EasesTheSameAtAnyFrameRate) {
    // A bare target jumped 10 m and turned 90 degrees; after half a second the gap left is the
    // same whatever the frame step.
    struct Left {
        float metres, degrees;
    };
    auto after = [](float dt) {
        test::GameFixture game;
        game.loadScene(
            test::scene({R"({ "id": "alvo", "name": "Alvo", "tag": "Player" })", rig()}));
        game.frames(2, dt);
        Transform& target = game.world().find("Alvo")->transform();
        target.setPosition({10, 0, 0});
        target.setRotation(angleAxis(90, kUp));
        game.run(0.5, dt);
        Transform& r = game.world().find("Seguir")->transform();
        return Left{glm::distance(r.position(), target.position()), gap(headingOf(r), 90)};
    };
    Left base = after(1.0f / 60);
    EXPECT_GT(base.degrees, 10) << "half a second is not enough to swing round";
    EXPECT_LT(base.degrees, 60);
    EXPECT_LT(base.metres, 0.1f) << "the position settles sooner than the heading";
    for (float dt : {1.0f / 30, 1.0f / 144, 1.0f / 250}) {
        SCOPED_TRACE(dt);
        Left l = after(dt);
        EXPECT_NEAR(l.degrees, base.degrees, 0.02f * base.degrees + 0.05f);
        EXPECT_NEAR(l.metres, base.metres, 0.02f);
    }
}

TEST(ChaseCamera, ATowIsJumpedNotFlownThrough) {
    test::GameFixture game;
    game.loadScene(test::scene({R"({ "id": "alvo", "name": "Alvo", "tag": "Player" })", rig()}));
    game.frames(2);
    game.world().find("Alvo")->transform().setPosition({500, 0, 500});
    game.frames(1);
    EXPECT_EQ(game.world().find("Seguir")->transform().position(), Vec3(500, 0, 500));
}

} // namespace
