// Pause: P stops the truck, the waits and the clock and shows the panel; the store still commits.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/log.h"
#include "platform/physics/vehicle_controller.h"
#include "platform/prefs/prefs.h"
#include "support/fixtures.h"
#include "support/road.h"
#include "ui/pausa.h"

using namespace tg;

namespace {

// Drives a truck on flat ground, pauses with a key tap and checks what stands still and what goes
// on. Pausing shows as a time scale of 0: frames still run, but game time does not advance. The
// tests use that difference, counting frames while paused and seconds while running.
struct Pause : ::testing::Test {
    test::GameFixture game;

    void SetUp() override {
        game.loadScene(test::scene({
            test::ground(),
            test::truck("caminhao", "Player", {0, 1.2f, 0}),
            R"({ "id": "painel", "name": "Pausado", "active": false })",
            R"({ "id": "pausa", "name": "Pausa", "components": [
                 { "type": "Pausa", "painel": { "ref": "painel" } } ] })",
        }));
        game.run(1);
    }
    GameObject* truck() { return game.world().find("caminhao"); }
    // Reached through the behaviour's own reference, because the panel is inactive most of the
    // time here and a search by name would miss it.
    GameObject* panel() { return game.world().find("Pausa")->getComponent<Pausa>()->painel.get(); }
    void tap(const char* key) {
        game.world().input().pressKey(key);
        game.frames(1);
        // The key is let go and a frame is run, so that the next tap counts as a new press.
        game.world().input().releaseKey(key);
        game.frames(1);
    }
};

TEST_F(Pause, TheKeyStopsTheGameAndShowsThePanelUntilPressedAgain) {
    for (const char* key : {"p", "pad_start"}) {
        SCOPED_TRACE(key);
        // Held down through the pause, so the truck can drive on afterwards without a new press.
        // It is released at the end of the round for the next key.
        game.world().input().pressKey("w");
        game.run(2);
        ASSERT_GT(truck()->getComponent<VehicleController>()->currentSpeed(), 3);
        tap(key);
        EXPECT_EQ(game.world().time().timeScale, 0);
        EXPECT_TRUE(panel()->activeSelf());
        Vec3 at = truck()->transform().position();
        double clock = game.world().time().time;
        game.frames(180); // three seconds of frames on a clock that stands still
        EXPECT_EQ(truck()->transform().position(), at) << "the truck stands still";
        EXPECT_EQ(game.world().time().time, clock);
        tap(key);
        EXPECT_EQ(game.world().time().timeScale, 1);
        EXPECT_FALSE(panel()->activeSelf());
        game.run(0.5);
        EXPECT_GT(glm::distance(truck()->transform().position(), at), 0.5f) << "driving on";
        game.world().input().releaseKey("w");
    }
}

TEST_F(Pause, TheStoreCommitsWhilePaused) {
    tap("p");
    ASSERT_EQ(game.world().time().timeScale, 0);
    game.prefs().setInt("DINHEIRO", 4321);
    game.frames(30); // half a second of frames, no game time
    // What a killed process would leave: the store file and its log, copied as they are.
    test::TempDir copy;
    namespace fs = std::filesystem;
    // SQLite may keep recent commits in the -wal file until they are moved into the main one, so
    // both are copied. The log need not exist.
    for (const char* suffix : {"", "-wal"}) {
        fs::path from = game.prefsPath() + suffix;
        if (fs::exists(from))
            fs::copy_file(from, copy.file(std::string("prefs.db") + suffix));
    }
    Log log;
    auto stored = Prefs::open(copy.file("prefs.db"), log);
    EXPECT_EQ(stored->getInt("DINHEIRO"), 4321);
}

TEST_F(Pause, LeavingTheScenePausedDoesNotFreezeTheNext) {
    tap("p");
    ASSERT_EQ(game.world().time().timeScale, 0);
    game.loadScene(test::scene({test::ground()}));
    game.frames(2);
    EXPECT_EQ(game.world().time().timeScale, 1);
}

} // namespace
