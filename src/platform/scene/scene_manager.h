// Whole-scene loads by name, now or in the background with progress.
#pragma once
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/core/system.h"

namespace tg {

using Json = nlohmann::json;
struct BuiltScene;

// What a background load reports while it runs.
struct SceneLoad {
    std::string scene;
    float progress = 0; // 0..1
    bool isDone = false;
    bool failed = false;
};

class SceneManager : public System {
public:
    SceneManager(World& world, std::string scenesDir);
    ~SceneManager() override;

    // Takes effect at the start of the next frame.
    void loadScene(const std::string& name);
    // Loads over the next frames and switches by itself when ready.
    std::shared_ptr<const SceneLoad> loadSceneAsync(const std::string& name);
    // Loads at once, between frames: startup and tests. Returns the error, or "".
    std::string loadNow(const std::string& name);
    // The same for a scene held in memory (tests, tools).
    std::string loadNow(const Json& doc, const std::string& label);

    const std::string& activeScene() const { return active_; }
    // A name, or the path of a scene file.
    std::string pathOf(const std::string& name) const;

    void beginFrame(World&) override;

private:
    std::string finishLoad(BuiltScene built, const std::string& name);
    void switchTo(BuiltScene built, const std::string& name);

    World& world_;
    std::string dir_;
    std::string active_;
    std::string pending_;
    std::shared_ptr<SceneLoad> async_;
    std::unique_ptr<Json> asyncDoc_;
    std::unique_ptr<BuiltScene> asyncBuilt_;
    int asyncStage_ = 0;
};

} // namespace tg
