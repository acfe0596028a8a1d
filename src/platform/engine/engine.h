// Puts the engine together: registry, world, store, device and scene manager.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/world.h"
#include "platform/device/device.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene_manager.h"

namespace tg {

struct EngineOptions {
    std::string scenesDir;      // where scene names are looked up
    std::string prefsPath;      // empty: the user's data folder
    bool prefsInMemory = false; // tests that need no file
    std::string culture;        // empty: from LANG
    uint64_t seed = 1;
    bool echoLog = true;
};

class Engine {
public:
    using GameTypes = std::function<void(Registry&)>;
    Engine(EngineOptions options, const GameTypes& registerGameTypes);
    ~Engine();

    Registry& registry() { return *registry_; }
    World& world() { return *world_; }
    Prefs& prefs() { return *prefs_; }
    Device& device() { return *device_; }
    SceneManager& scenes() { return *scenes_; }

    void frame(float dt) { world_->step(dt); }
    // Quit or suspend: the store commits what is pending.
    void shutdown();

private:
    class PrefsCadence;
    std::unique_ptr<Registry> registry_;
    std::unique_ptr<World> world_;
    std::shared_ptr<Prefs> prefs_;
    std::shared_ptr<Device> device_;
    std::shared_ptr<SceneManager> scenes_;
    std::unique_ptr<PrefsCadence> cadence_;
    bool shutDown_ = false;
};

// Every engine-side component type (widgets, physics, rendering, ...).
void registerEngineTypes(Registry& r);

} // namespace tg
