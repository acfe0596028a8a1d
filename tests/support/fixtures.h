// Shared test scaffolding: a temporary folder, a whole engine on it, frames at a fixed step.
#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/engine.h"
#include "platform/scene/scene_loader.h" // scenes as JSON in tests

namespace tg::test {

// A fresh folder under the system's temporary directory, removed afterwards.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// The real engine with every game type, the store in a temporary folder and pt-BR money.
class GameFixture {
public:
    explicit GameFixture(const std::string& prefsFile = "");
    ~GameFixture();

    Engine& engine() { return *engine_; }
    World& world() { return engine_->world(); }
    Prefs& prefs() { return engine_->prefs(); }
    const std::string& prefsPath() const { return prefsPath_; }

    // Loads a scene given as JSON text; fails the test on a load error.
    void loadScene(const std::string& json);
    void frames(int n, float dt = 1.0f / 60.0f);
    // Runs until `seconds` of game time have passed.
    void run(double seconds, float dt = 1.0f / 60.0f);
    // Ends this engine run and starts a new one on the same store (a program restart).
    void restart();

private:
    std::unique_ptr<TempDir> dir_;
    std::string prefsPath_;
    std::unique_ptr<Engine> engine_;
};

} // namespace tg::test
