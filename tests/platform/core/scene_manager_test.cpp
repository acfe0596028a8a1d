// Scene changes by name: next frame, or in the background with progress; persistent objects stay.
#include <gtest/gtest.h>

#include <fstream>

#include "support/fixtures.h"
#include "support/probes.h"

using namespace tg;

namespace {

// Switches between small scenes written to a temporary directory and checks what is live before,
// during and after each change. SetUp writes the files, hooks the manager into the world's frames
// and loads A at once; later changes are only asked for and take effect as frames run. Errors come
// back as text or as a flag on the load, and a failed load leaves the running scene in place.
struct SceneManagerTest : ::testing::Test {
    test::TempDir dir;
    test::ProbeWorld pw;
    std::unique_ptr<SceneManager> scenes;

    void SetUp() override {
        write("A", R"({"objects":[{"id":"a","name":"a","components":[{"type":"Probe"}]},
                                   {"id":"keep","name":"keep","components":[{"type":"Probe"}]}]})");
        write("B", R"({"objects":[{"id":"b","name":"b","components":[{"type":"Probe"}]}]})");
        write("Broken", R"({"objects":[{"id":"x","components":[{"type":"Nada"}]}]})");
        scenes = std::make_unique<SceneManager>(*pw.world, dir.path().string());
        pw.world->addSystem(scenes.get());
        ASSERT_EQ(scenes->loadNow("A"), "");
    }
    // The world holds a plain pointer to the manager, and scenes is destroyed before pw, so the
    // manager has to be taken out first.
    void TearDown() override { pw.world->removeSystem(scenes.get()); }
    void write(const std::string& name, const std::string& json) {
        // The temporary stream closes here, so the file is complete before a load reads it.
        std::ofstream(dir.file(name + ".json")) << json;
    }
};

TEST_F(SceneManagerTest, ALoadByNameTakesEffectAtTheNextFrame) {
    pw.world->dontDestroyOnLoad(pw.world->find("keep"));
    // Lets keep have its Start now. Otherwise it would fall in the frame checked below and look
    // like a second start.
    pw.frames(1);
    scenes->loadScene("B");
    EXPECT_NE(pw.world->find("a"), nullptr) << "not before the next frame";
    pw.journal.clear();
    pw.frames(1);
    EXPECT_EQ(pw.world->find("a"), nullptr);
    EXPECT_NE(pw.world->find("keep"), nullptr);
    EXPECT_EQ(scenes->activeScene(), "B");
    EXPECT_EQ(pw.only("b.Start").size(), 1u) << "the new scene starts in the frame it arrives";
    EXPECT_EQ(pw.only("keep.Start").size(), 0u);
}

TEST_F(SceneManagerTest, ABackgroundLoadReportsProgressAndSwitchesByItself) {
    auto load = scenes->loadSceneAsync("B");
    std::vector<float> seen;
    // The limit of 10 frames keeps a load that never finishes from hanging the test; the ASSERT
    // after the loop then reports it.
    for (int i = 0; i < 10 && !load->isDone; ++i) {
        pw.frames(1);
        // Read after every frame, the finishing one included, so the last value must be 1.
        seen.push_back(load->progress);
        if (!load->isDone) {
            EXPECT_NE(pw.world->find("a"), nullptr) << "the old scene runs meanwhile";
        }
    }
    ASSERT_TRUE(load->isDone);
    EXPECT_FALSE(load->failed);
    // Sorted means progress never falls; equal neighbours are allowed.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_GT(seen.size(), 2u) << "progress is seen below 1 first";
    EXPECT_FLOAT_EQ(seen.back(), 1.0f);
    EXPECT_NE(pw.world->find("b"), nullptr);
}

TEST_F(SceneManagerTest, ABrokenOrMissingSceneLeavesTheCurrentOne) {
    EXPECT_NE(scenes->loadNow("Broken"), "");
    EXPECT_NE(scenes->loadNow("Missing"), "");
    EXPECT_NE(pw.world->find("a"), nullptr);
    auto load = scenes->loadSceneAsync("Broken");
    pw.frames(5);
    // A failed load is done as well, so code waiting on isDone does not wait for ever. It must
    // read failed to tell the two apart.
    EXPECT_TRUE(load->isDone);
    EXPECT_TRUE(load->failed);
    EXPECT_NE(pw.world->find("a"), nullptr);
    EXPECT_EQ(scenes->activeScene(), "A");
}

TEST_F(SceneManagerTest, QuitIsARequestTheLoopSees) {
    EXPECT_FALSE(pw.world->quitRequested());
    // The request sets a state to be read; the world itself is still usable on the next line.
    pw.world->requestQuit();
    EXPECT_TRUE(pw.world->quitRequested());
}

} // namespace
