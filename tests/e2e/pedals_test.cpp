// The driving scene's on-screen pedals drive the truck while they are held.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/physics/vehicle_controller.h"
#include "support/fixtures.h"

using namespace tg;

namespace {

struct Pedals : ::testing::Test {
    test::GameFixture game;
    VehicleController* truck = nullptr;

    void SetUp() override {
        ASSERT_EQ(game.engine().scenes().loadNow("Estrada"), "");
        truck = game.world().find("Caminhao")->getComponent<VehicleController>();
        game.run(1); // settle on the suspension
    }
    // Centres of the pedals on the 1280x720 screen (bottom right, 130 px squares).
    static constexpr Vec2 kThrottle{1191, 575};
    static constexpr Vec2 kBrake{1045, 575};

    void hold(Vec2 at, double seconds, Vec2 releaseAt) {
        game.world().input().pressPointer(at);
        game.run(seconds);
        game.world().input().releasePointer(releaseAt);
        game.frames(1);
    }
};

TEST_F(Pedals, ThrottleWhileHeldThenBrakeToAStop) {
    EXPECT_LT(truck->currentSpeed(), 1.0f);
    hold(kThrottle, 4, kThrottle);
    float moving = truck->currentSpeed();
    EXPECT_GT(moving, 5.0f);
    game.run(1);
    EXPECT_LT(truck->currentSpeed(), moving + 0.5f) << "letting go ends the throttle";
    // Held on, the brake pedal stops the truck and then backs it up: watch for the stop.
    game.world().input().pressPointer(kBrake);
    float slowest = moving;
    for (int i = 0; i < 6 * 60; ++i) {
        game.frames(1);
        slowest = std::min(slowest, truck->currentSpeed());
    }
    game.world().input().releasePointer(kBrake);
    EXPECT_LT(slowest, 1.0f);
}

TEST_F(Pedals, AFingerThatSlidesOffStillLetsGo) {
    hold(kThrottle, 3, {640, 300}); // released over the road, far from the pedal
    float speed = truck->currentSpeed();
    game.run(2);
    EXPECT_LE(truck->currentSpeed(), speed + 0.5f);
}

} // namespace
