// Shared test scaffolding.
#include "support/fixtures.h"

#include <gtest/gtest.h>
#include <random>

#include "app/game_types.h"
#include "state/data_game.h"

namespace tg::test {

// Gives each test a folder of its own and an engine whose store lies in it, unless another store
// file is named. The constructor starts the engine through restart(), so the first run and later
// ones are set up alike.
TempDir::TempDir() {
    std::random_device rd;
    auto base = std::filesystem::temp_directory_path();
    do
        path_ = base / ("truckgame-test-" + std::to_string(rd()));
    while (std::filesystem::exists(path_));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

GameFixture::GameFixture(const std::string& prefsFile) : dir_(std::make_unique<TempDir>()) {
    prefsPath_ = prefsFile.empty() ? dir_->file("prefs.db") : prefsFile;
    restart();
}

GameFixture::~GameFixture() {
    engine_.reset();
    DataGame::resetState();
}

void GameFixture::restart() {
    // The old engine must be gone before a new one opens the same store.
    engine_.reset();
    // The class-wide state starts at zero in every run of the program.
    DataGame::resetState();
    EngineOptions o;
    o.scenesDir = std::string(TG_SOURCE_DIR) + "/assets/scenes";
    o.prefsPath = prefsPath_;
    o.culture = "pt-BR";
    o.echoLog = false;
    engine_ = std::make_unique<Engine>(o, registerGameTypes);
}

void GameFixture::loadScene(const std::string& json) {
    std::string err = engine_->scenes().loadNow(Json::parse(json), "test-scene");
    // A failed ASSERT leaves only this function; the test's body goes on.
    ASSERT_EQ(err, "");
}

void GameFixture::frames(int n, float dt) {
    for (int i = 0; i < n; ++i)
        engine_->frame(dt);
}

void GameFixture::run(double seconds, float dt) {
    double end = world().time().time + seconds;
    // The small slack keeps rounding in the summed time from adding a frame.
    while (world().time().time + 1e-9 < end)
        engine_->frame(dt);
}

} // namespace tg::test
