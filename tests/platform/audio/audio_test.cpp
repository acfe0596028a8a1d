// Audio sources on the real engine: timing with and without a sound card, playing once over,
// volume, the mixer, WAV clips.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/audio/audio.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "support/fixtures.h"

using namespace tg;

namespace {

// Plays clips from a two-object scene and checks what the sources report against what the mixer
// produces. Most tests advance game time through the fixture and then read isPlaying and
// voiceCount; the volume and pitch tests call mix themselves and inspect the samples. Each test
// loads the scene afresh, with a 0.6 s horn at volume 0.8 and a 0.06 s click, and later timings
// are chosen around those lengths.
const char* kScene = R"({ "objects": [
  { "id": "horn", "name": "Buzina", "components": [ { "type": "AudioSource", "clip": "buzina", "volume": 0.8 } ] },
  { "id": "click", "name": "Clique", "components": [ { "type": "AudioSource", "clip": "clique" } ] } ] })";

struct Sound : ::testing::Test {
    test::GameFixture game;
    // Points at a component of the loaded scene, so it is usable only after SetUp.
    AudioSource* horn = nullptr;
    void SetUp() override {
        game.loadScene(kScene);
        horn = game.world().find("Buzina")->getComponent<AudioSource>();
    }
    Audio& audio() { return game.engine().audio(); }
    // Whether the horn plays at each of `times` (seconds after it began).
    std::vector<bool> timeline(const std::vector<double>& times) {
        // The times must ascend. Each run covers only what is left up to start + t, so frame
        // rounding does not add up from one time to the next.
        std::vector<bool> out;
        double start = game.world().time().time;
        horn->play();
        for (double t : times) {
            game.run(start + t - game.world().time().time);
            out.push_back(horn->isPlaying());
        }
        return out;
    }
};

TEST_F(Sound, ClipsComeFromWavFilesWithTheirLength) {
    ASSERT_TRUE(horn->clip);
    // Two samples of slack at the mixer's rate leave room for rounding in the conversion.
    EXPECT_NEAR(horn->clip->length(), 0.6f, 2.0f / AudioClip::kRate);
    EXPECT_EQ(audio().clip("buzina"), horn->clip) << "decoded once";
    EXPECT_NEAR(audio().clip("clique")->length(), 0.06f, 2.0f / AudioClip::kRate);
    EXPECT_EQ(audio().clip("nada"), nullptr);
    // Six bytes are too short for a WAV header, and the result is null rather than an empty clip.
    EXPECT_EQ(AudioClip::fromWav({'R', 'I', 'F', 'F', 0, 0}, "lixo"), nullptr);
    auto made = AudioClip::fromMono("bipe", std::vector<float>(24000, 0.5f), 24000);
    EXPECT_NEAR(made->length(), 1.0f, 2.0f / AudioClip::kRate) << "made in code at another rate";
}

TEST_F(Sound, IsPlayingLastsTheClipsLengthWithoutASoundCard) {
    ASSERT_FALSE(audio().hasDevice());
    EXPECT_FALSE(horn->isPlaying());
    // The samples at 0.55 and 0.65 s sit on either side of the 0.6 s end, 0.05 s clear of it.
    EXPECT_EQ(timeline({0, 0.55, 0.65, 2}), (std::vector<bool>{true, true, false, false}));
    EXPECT_EQ(audio().voiceCount(), 0u) << "a finished voice leaves the mixer";
    horn->loop = true;
    EXPECT_EQ(timeline({0.65, 5}), (std::vector<bool>{true, true})) << "a loop plays until stopped";
    horn->stop();
    EXPECT_FALSE(horn->isPlaying());
}

TEST_F(Sound, PlayingOnceGoesOverWhatIsPlayingAndPlayStartsAgain) {
    horn->play();
    game.run(0.3);
    horn->playOneShot(audio().clip("clique"));
    // One frame is short enough for the 0.06 s click to be still sounding when the voices are
    // counted.
    game.frames(1);
    EXPECT_EQ(audio().voiceCount(), 2u) << "both sound together";
    game.run(0.2); // 0.5 s into the horn
    horn->play();  // from the start again: a new 0.6 s
    // Without the restart the horn would have ended at 0.6 s; here it is 1.0 s after the first
    // play but only 0.5 s into the second.
    game.run(0.5);
    EXPECT_TRUE(horn->isPlaying());
    EXPECT_EQ(audio().voiceCount(), 1u) << "play replaced its own voice, the short click had ended";
    game.run(0.15);
    EXPECT_FALSE(horn->isPlaying());
}

TEST_F(Sound, SwitchingASourceOffStopsIt) {
    horn->play();
    game.frames(1);
    horn->gameObject()->setActive(false);
    EXPECT_FALSE(horn->isPlaying());
    // isPlaying turns false at once, while the voice count is checked after a frame has passed.
    game.frames(1);
    EXPECT_EQ(audio().voiceCount(), 0u);
    horn->play();
    EXPECT_FALSE(horn->isPlaying()) << "a switched-off source does not start";
}

TEST_F(Sound, TheMixerAddsTheVoicesAtTheirSourcesVolumes) {
    auto quarter = AudioClip::fromMono("quarto", std::vector<float>(4800, 0.25f), AudioClip::kRate);
    auto* other = game.world().find("Clique")->getComponent<AudioSource>();
    horn->clip = quarter;
    other->clip = quarter;
    horn->setVolume(0.5f);
    other->setVolume(3); // kept at 1
    EXPECT_FLOAT_EQ(other->volume(), 1);
    EXPECT_FLOAT_EQ(horn->volume(), 0.5f);
    horn->play();
    other->play();
    // Stereo samples are interleaved, so 64 frames take 128 floats.
    std::vector<float> out(2 * 64);
    audio().mix(out.data(), 64);
    // The horn gives 0.125 and the other source, held at volume 1, gives 0.25: 0.375 together.
    EXPECT_NEAR(out[0], 0.25f * 0.5f + 0.25f, 1e-3f);
    EXPECT_NEAR(out[1], out[0], 1e-6f) << "mono clips sound in both ears";

    // One source is silenced by mute and the other by zero volume, so both ways must reach the
    // mixer for the sum to be zero.
    other->mute = true;
    horn->setVolume(0);
    game.frames(1); // voices follow their sources each frame
    audio().mix(out.data(), 64);
    EXPECT_NEAR(out[0], 0, 1e-6f);
}

TEST(SoundCard, ARealDeviceKeepsTheSameTiming) {
    // Set before either engine is made, so that the driver is already chosen when the second one
    // opens its device.
    setenv("SDL_AUDIODRIVER", "dummy", 1); // SDL's own card that plays into nothing, in real time
    std::vector<std::vector<bool>> runs;
    for (bool card : {false, true}) {
        test::GameFixture game;
        if (card) {
            ASSERT_EQ(game.engine().openAudioDevice(), "");
        }
        EXPECT_EQ(game.engine().audio().hasDevice(), card);
        game.loadScene(kScene);
        auto* horn = game.world().find("Buzina")->getComponent<AudioSource>();
        horn->play();
        std::vector<bool> seen;
        for (int i = 0; i < 5; ++i) {
            // The checks fall at about 0.15, 0.30, 0.45, 0.60 and 0.75 s, so the 0.6 s horn is
            // over by the fourth.
            game.run(0.15);
            seen.push_back(horn->isPlaying());
        }
        runs.push_back(seen);
    }
    EXPECT_EQ(runs[0], (std::vector<bool>{true, true, true, false, false}));
    EXPECT_EQ(runs[1], runs[0]);
}

// A 500 Hz tone of 4 800 frames (96 frames a period), played at several pitches straight into
// the mixer: it lasts its length over the pitch and its period shrinks by the pitch.
TEST_F(Sound, PitchResamplesTheClipInTheMixer) {
    constexpr int kPeriod = 96, kFrames = 4800;
    std::vector<float> tone(kFrames);
    // The half-sample offset keeps every sample of the tone away from zero, so the last non-zero
    // output below marks the clip's end.
    for (int i = 0; i < kFrames; ++i)
        tone[i] = 0.5f * std::sin(2 * 3.14159265f * (i + 0.5f) / kPeriod);
    auto clip = AudioClip::fromMono("tom", tone, AudioClip::kRate);
    struct Case {
        float pitch;
        int frames;   // mixed frames the clip lasts
        float period; // in mixed frames
    };
    // At pitch 1.5, for example, 4800 / 1.5 = 3200 frames and 96 / 1.5 = 64 frames a period.
    const Case cases[] = {{1, 4800, 96}, {2, 2400, 48}, {0.5f, 9600, 192}, {1.5f, 3200, 64}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pitch);
        horn->clip = clip;
        horn->loop = false;
        horn->setPitch(c.pitch);
        horn->play();
        // 12000 frames hold even the slowest case, 9600 frames at pitch 0.5, with silence after
        // it.
        std::vector<float> out(2 * 12000);
        audio().mix(out.data(), 12000);
        int last = -1, rises = 0, firstRise = -1, lastRise = -1;
        for (int f = 0; f < 12000; ++f) {
            if (out[f * 2] != 0)
                last = f;
            // Counts upward zero crossings in the left channel, one a period. The silence after
            // the tone's last negative half-wave counts as one too.
            if (f > 0 && out[(f - 1) * 2] < 0 && out[f * 2] >= 0) {
                ++rises;
                if (firstRise < 0)
                    firstRise = f;
                lastRise = f;
            }
        }
        EXPECT_NEAR(last + 1, c.frames, 2);
        ASSERT_GT(rises, 2);
        // Averaging over all the gaps between crossings evens out the whole-frame rounding of each
        // one.
        EXPECT_NEAR(float(lastRise - firstRise) / (rises - 1), c.period, 0.05f * c.period);
        // The source still plays although the mixer has run past the clip's end: game time has not
        // moved since play, and isPlaying follows that.
        EXPECT_NEAR(horn->isPlaying() ? 1 : 0, 1, 0);
        game.run(double(c.frames) / AudioClip::kRate + 0.02);
        EXPECT_FALSE(horn->isPlaying()) << "its length at that pitch";
        game.frames(1);
    }
    // Values outside the range are brought to the nearest limit, so a pitch of 0 cannot make a
    // clip endless.
    horn->setPitch(100);
    EXPECT_EQ(horn->pitch(), AudioSource::kMaxPitch);
    horn->setPitch(0);
    EXPECT_EQ(horn->pitch(), AudioSource::kMinPitch);
}

// 480 / 1.7 is about 282.4 frames, so the loop wraps between two samples, some 14 times in 4000
// frames. With a constant clip, any gap or bad blend at the seam shows as a departure from 0.25 *
// 0.8 = 0.2.
TEST_F(Sound, APitchedLoopPlaysOnWithoutAGap) {
    std::vector<float> tone(480, 0.25f);
    horn->clip = AudioClip::fromMono("zumbido", tone, AudioClip::kRate);
    horn->loop = true;
    horn->setPitch(1.7f);
    horn->play();
    std::vector<float> out(2 * 4000);
    audio().mix(out.data(), 4000);
    for (int f = 0; f < 4000; ++f)
        ASSERT_NEAR(out[f * 2], 0.25f * 0.8f, 1e-5f) << f;
}

} // namespace
