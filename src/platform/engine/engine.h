// Puts the engine together: registry, world, store, device, web, scene manager, renderer, audio and
// widgets.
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

class Ads;
class Assets;
class Audio;
class Physics;
class Renderer;
class Web;
class WidgetEvents;
class Window;
struct Clipboard;
struct WindowOptions;

struct EngineOptions {
    std::string scenesDir;      // where scene names are looked up
    std::string assetsDir;      // textures, materials, models, sounds; empty: scenesDir's parent
    std::string prefsPath;      // empty: the user's data folder
    bool prefsInMemory = false; // tests that need no file
    std::string culture;        // empty: from LANG
    uint64_t seed = 1;
    bool echoLog = true;
    Log::Sink logSink; // set: every log line goes there from the first (the store's opening too)
    // Real runs ask the desktop for its route to the internet and open links in its browser;
    // tests leave both off and steer the device's stand-ins.
    bool systemNetwork = false;
    bool offline = false; // no route, whatever the desktop says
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
    Physics& physics() { return *physics_; }
    Assets& assets() { return *assets_; }
    Audio& audio() { return *audio_; }
    Ads& ads() { return *ads_; }
    Web& web() { return *web_; }
    // The null renderer until a window is opened.
    Renderer& renderer() { return *renderer_; }
    WidgetEvents& widgets() { return *widgets_; }
    Window* window() { return window_.get(); }

    // Opens the game's window and draws every frame into it; returns the reason when it cannot.
    std::string openWindow(const WindowOptions& options);
    // Plays through the sound card; returns the reason when there is none (the silent device
    // stays).
    std::string openAudioDevice();

    void frame(float dt);
    // Quit or suspend: the store commits what is pending.
    void shutdown();

private:
    class PrefsCadence;
    void addMediaServices(const EngineOptions& options);
    std::unique_ptr<Registry> registry_;
    std::unique_ptr<World> world_;
    std::shared_ptr<Prefs> prefs_;
    std::shared_ptr<Device> device_;
    std::shared_ptr<SceneManager> scenes_;
    std::shared_ptr<Physics> physics_;
    std::shared_ptr<Web> web_;
    std::unique_ptr<PrefsCadence> cadence_;
    std::shared_ptr<Assets> assets_;
    std::shared_ptr<Audio> audio_;
    std::shared_ptr<Ads> ads_;
    double nextReachabilityCheck_ = 0;
    std::shared_ptr<WidgetEvents> widgets_;
    std::shared_ptr<Clipboard> clipboard_;
    std::unique_ptr<Window> window_; // before the renderer: its GL context outlives the GPU copies
    std::shared_ptr<Renderer> renderer_;
    bool shutDown_ = false;
};

// Every engine-side component type (widgets, physics, rendering, ...).
void registerEngineTypes(Registry& r);

} // namespace tg
