// The truck's engine note on the real vehicle: idle at rest, rising with the speed, back down.
#include <gtest/gtest.h>

#include "platform/audio/audio_source.h"
#include "platform/physics/engine_sound.h"
#include "platform/physics/vehicle_controller.h"
#include "support/fixtures.h"
#include "support/road.h"

using namespace tg;

namespace {

// Drives a truck in a loaded scene and reads the pitch that its EngineSound gives the AudioSource
// beside it. The VehicleController supplies the speed: W is held for four stretches, then S slows
// the truck, with the pitch compared along the way. At the end pitchFor is called directly for
// speeds outside the range.
TEST(EngineSound, ThePitchFollowsTheSpeed) {
    test::GameFixture game;
    game.loadScene(
        test::scene({test::ground(), test::truck("caminhao", "Player", {0, 1.2f, 0},
                                                 R"(, { "type": "AudioSource", "clip": "motor" },
                                               { "type": "EngineSound", "idlePitch": 0.6, "topPitch": 1.8, "topSpeed": 100 })")}));
    game.run(1);
    GameObject* truck = game.world().find("caminhao");
    AudioSource& sound = *truck->getComponent<AudioSource>();
    VehicleController& vc = *truck->getComponent<VehicleController>();
    EXPECT_TRUE(sound.isPlaying()) << "the engine runs from the start";
    EXPECT_TRUE(sound.loop);
    EXPECT_NEAR(sound.pitch(), 0.6f, 0.01f) << "idle at rest";

    game.world().input().pressKey("w");
    std::vector<float> pitches;
    for (int i = 0; i < 4; ++i) {
        game.run(3);
        pitches.push_back(sound.pitch());
        // The pitch is linear in speed, where 1.2 is the top of 1.8 less the idle 0.6: at 50 it
        // would be 1.2.
        EXPECT_NEAR(sound.pitch(), 0.6f + 1.2f * vc.currentSpeed() / 100, 0.01f);
    }
    for (size_t i = 1; i < pitches.size(); ++i)
        EXPECT_GT(pitches[i], pitches[i - 1]) << i;
    EXPECT_GT(pitches.back(), 0.9f);

    game.world().input().releaseKey("w");
    game.world().input().pressKey("s");
    for (int i = 0; i < 600 && vc.currentSpeed() > 1; ++i)
        game.frames(1);
    game.world().input().releaseKey("s");
    game.frames(1);
    // A pitch of 0.75 belongs to a speed of 12.5, so this leaves room above the 1 at which braking
    // ends.
    EXPECT_LT(sound.pitch(), 0.75f) << "back towards idle as it stops";

    EngineSound& es = *truck->getComponent<EngineSound>();
    EXPECT_FLOAT_EQ(es.pitchFor(500), 1.8f) << "no higher than the top";
    EXPECT_FLOAT_EQ(es.pitchFor(-5), 0.6f);
}

} // namespace
