// Scene switching: the old scene goes, persistent objects stay, the new one wakes.
#include "platform/scene/scene_manager.h"

#include "platform/core/world.h"
#include "platform/scene/scene_loader.h"

namespace tg {

// Loads scenes in three ways that end in the same switch: at once, at the start of the next frame,
// or one stage a frame in the background. Each way builds the new scene completely before switchTo
// unloads the old one, so a file that fails to load leaves the running scene in place. beginFrame
// drives the two deferred ways, and a pending load goes ahead of the background one.
SceneManager::SceneManager(World& world, std::string scenesDir)
    : world_(world), dir_(std::move(scenesDir)) {}

SceneManager::~SceneManager() = default;

// With "scenes" as the directory, "level" becomes "scenes/level.json", while "extra/level" and
// "level.json" are returned unchanged.
std::string SceneManager::pathOf(const std::string& name) const {
    bool isPath = name.find('/') != std::string::npos ||
                  (name.size() > 5 && name.compare(name.size() - 5, 5, ".json") == 0);
    return isPath ? name : dir_ + "/" + name + ".json";
}

void SceneManager::loadScene(const std::string& name) {
    pending_ = name;
}

// Starts again at stage 0 and drops whatever an unfinished earlier load had read or built; the
// SceneLoad handed out for that one then stays not done.
std::shared_ptr<const SceneLoad> SceneManager::loadSceneAsync(const std::string& name) {
    async_ = std::make_shared<SceneLoad>();
    async_->scene = name;
    asyncStage_ = 0;
    asyncDoc_.reset();
    asyncBuilt_.reset();
    return async_;
}

std::string SceneManager::loadNow(const std::string& name) {
    return finishLoad(buildSceneFile(world_, pathOf(name)), name);
}

std::string SceneManager::loadNow(const Json& doc, const std::string& label) {
    return finishLoad(buildScene(world_, doc, label), label);
}

std::string SceneManager::finishLoad(BuiltScene built, const std::string& name) {
    if (!built.ok()) {
        world_.log().warn("scene not loaded: " + built.error);
        return built.error;
    }
    switchTo(std::move(built), name);
    return "";
}

void SceneManager::switchTo(BuiltScene built, const std::string& name) {
    for (const std::string& w : built.warnings)
        world_.log().warn(w);
    // The templates and the active name are in place before adopt, so code that runs while the
    // objects join finds those of the new scene.
    world_.notifySceneChanging();
    world_.unloadScene();
    world_.setTemplates(std::move(built.templates));
    active_ = name;
    world_.adopt(built.objects);
}

void SceneManager::beginFrame(World&) {
    if (!pending_.empty()) {
        // Emptied before loading, so a loadScene call made during the switch is kept for the next
        // frame.
        std::string name = std::exchange(pending_, {});
        loadNow(name);
        return;
    }
    if (!async_ || async_->isDone)
        return;
    // One stage a frame, so a loading screen sees the progress move.
    switch (asyncStage_++) {
    case 0: {
        ParsedScene parsed = readSceneFile(pathOf(async_->scene));
        async_->progress = 0.45f;
        if (!parsed.error.empty()) {
            world_.log().warn("scene not loaded: " + parsed.error);
            async_->failed = async_->isDone = true;
        }
        asyncDoc_ = std::make_unique<Json>(std::move(parsed.doc));
        break;
    }
    case 1:
        asyncBuilt_ =
            std::make_unique<BuiltScene>(buildScene(world_, *asyncDoc_, pathOf(async_->scene)));
        asyncDoc_.reset();
        async_->progress = 0.9f;
        if (!asyncBuilt_->ok()) {
            world_.log().warn("scene not loaded: " + asyncBuilt_->error);
            async_->failed = async_->isDone = true;
        }
        break;
    default: {
        // A local copy keeps this load alive if code run by the switch starts another one and
        // replaces async_.
        auto load = async_;
        load->progress = 1;
        load->isDone = true;
        switchTo(std::move(*asyncBuilt_), load->scene);
        asyncBuilt_.reset();
        break;
    }
    }
}

} // namespace tg
