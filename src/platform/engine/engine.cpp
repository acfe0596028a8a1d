// Engine assembly and the store's commit cadence.
#include "platform/engine/engine.h"

#include <filesystem>

#include "platform/ads/ads.h"
#include "platform/audio/audio.h"
#include "platform/audio/register.h"
#include "platform/device/currency.h"
#include "platform/net/web.h"
#include "platform/physics/physics.h"
#include "platform/physics/register.h"
#include "platform/render/assets.h"
#include "platform/render/gl_renderer.h"
#include "platform/render/register.h"
#include "platform/render/window.h"
#include "platform/ui/event_system.h"
#include "platform/ui/input_field.h"
#include "platform/ui/register.h"
#include "platform/ui/widget_painter.h"

namespace tg {

// Commits at the end of frames (the store limits itself to every 0.2 s),
// and at once on scene change and quit.
class Engine::PrefsCadence : public System {
public:
    // Keeps a reference, so the Prefs must outlive this object; cadence_ is declared after prefs_
    // and is therefore destroyed first.
    explicit PrefsCadence(Prefs& p) : prefs_(p) {}
    void endFrame(World& w) override { prefs_.endFrame(w.time().unscaledTime); }
    void sceneChanging(World&) override { prefs_.flush(); }
    void quitting(World&) override { prefs_.flush(); }

private:
    Prefs& prefs_;
};

void registerEngineTypes(Registry& r) {
    registerWidgetTypes(r);
    registerRenderTypes(r);
    registerPhysicsTypes(r);
    registerAudioTypes(r);
}

// Builds in dependency order: types, the world over that registry, then the store and the other
// services. Systems are added as raw pointers, so the engine's own members must keep them alive
// for as long as the world may call them.
Engine::Engine(EngineOptions options, const GameTypes& registerGameTypes) {
    registry_ = std::make_unique<Registry>();
    registerEngineTypes(*registry_);
    if (registerGameTypes)
        registerGameTypes(*registry_);

    world_ = std::make_unique<World>(*registry_, options.seed);
    // Echo and sink are set before the store is opened with this log.
    world_->log().setEcho(options.echoLog);
    if (options.logSink)
        world_->log().setSink(options.logSink);

    prefs_ = options.prefsInMemory
                 ? std::shared_ptr<Prefs>(Prefs::inMemory(world_->log()))
                 : std::shared_ptr<Prefs>(Prefs::open(options.prefsPath.empty() ? defaultPrefsPath()
                                                                                : options.prefsPath,
                                                      world_->log()));
    world_->setService(prefs_);
    cadence_ = std::make_unique<PrefsCadence>(*prefs_);

    device_ = std::make_shared<Device>(options.culture.empty() ? cultureFromEnvironment()
                                                               : options.culture);
    world_->setService(device_);
    device_->log = &world_->log();
    // Offline wins over systemNetwork: `reachability` stays unset, so frame never refreshes and
    // the flag is left false. Otherwise the first check runs here, ahead of the first frame.
    if (options.offline) {
        device_->internetReachable = false;
    } else if (options.systemNetwork) {
        device_->reachability = [] { return systemHasInternetRoute(); };
        device_->refreshReachability();
    }

    // Finished downloads reach their routines before the behaviours' Update.
    web_ = std::make_shared<Web>();
    world_->setService(web_);
    world_->addSystem(web_.get());

    scenes_ = std::make_shared<SceneManager>(*world_, options.scenesDir);
    world_->setService(scenes_);
    world_->addSystem(scenes_.get());
    world_->addSystem(cadence_.get());

    // Steps in the fixed steps, right after the behaviours' FixedUpdate.
    physics_ = std::make_shared<Physics>();
    world_->setService(physics_);
    world_->addSystem(physics_.get());

    addMediaServices(options);
}

// Assets, sound, widgets and drawing: silent and headless until a window and a sound card are
// opened.
void Engine::addMediaServices(const EngineOptions& options) {
    std::string assetsDir = options.assetsDir;
    if (assetsDir.empty() && !options.scenesDir.empty()) {
        // Worked out on the text alone, without the disk: "assets/scenes/" has an empty last part,
        // so one step drops the slash and the next gives "assets".
        std::filesystem::path scenes = std::filesystem::path(options.scenesDir).lexically_normal();
        if (scenes.filename().empty())
            scenes = scenes.parent_path(); // "assets/scenes/"
        assetsDir = scenes.parent_path().string();
    }
    // The project's layer collision matrix, beside the scenes; all layers collide without it.
    std::string physicsFile = assetsDir.empty() ? "" : assetsDir + "/physics.json";
    if (!physicsFile.empty() && std::filesystem::exists(physicsFile)) {
        LayerMatrix layers;
        // An empty string means success; on an error the matrix is not applied and the engine
        // carries on with a warning.
        std::string err = readPhysicsSettings(physicsFile, layers);
        if (err.empty())
            physics_->setProjectLayers(layers);
        else
            world_->log().warn(err);
    }
    assets_ = std::make_shared<Assets>(assetsDir);
    world_->setService(assets_);
    audio_ = std::make_shared<Audio>(assetsDir.empty() ? "" : assetsDir + "/sounds");
    world_->setService(audio_);
    clipboard_ = std::make_shared<Clipboard>();
    world_->setService(clipboard_);
    widgets_ = std::make_shared<WidgetEvents>();
    world_->setService(widgets_);
    renderer_ = std::make_shared<Renderer>();
    world_->setService(renderer_);
    world_->addSystem(widgets_.get());
    ads_ = std::make_shared<Ads>();
    world_->setService(ads_);
    world_->addSystem(ads_.get());
    world_->addSystem(audio_.get());
    world_->addSystem(renderer_.get());
}

// Swaps the null renderer for one that draws into a window. Window and renderer are first made as
// locals, so an error return leaves the old renderer, the services and the callbacks as they were.
// With a window already open the call returns "" and ignores its options.
std::string Engine::openWindow(const WindowOptions& options) {
    if (window_)
        return "";
    std::string error;
    std::unique_ptr<Window> window = Window::open(options, error);
    if (!window)
        return error;
    std::shared_ptr<Renderer> gl;
    try {
        gl = std::make_shared<GlRenderer>(*window);
    } catch (const std::exception& e) {
        return e.what();
    }
    gl->setQualityLevel(renderer_->qualityLevel());
    gl->lists() = std::move(renderer_->lists()); // what is already switched on stays drawn
    // Raw pointers will do: the closure lives in the renderer, which the destructor drops while
    // widgets_ and ads_ still exist.
    WidgetEvents* widgets = widgets_.get();
    Ads* ads = ads_.get();
    gl->overlay = [widgets, ads](World& w, UiBatch& batch) {
        paintWidgets(w, batch, widgets);
        ads->paint(batch); // adverts cover the game's widgets
    };
    // The world was given a plain pointer, so the old renderer is taken out before renderer_ is
    // reassigned and the object may be freed.
    world_->removeSystem(renderer_.get());
    window_ = std::move(window);
    renderer_ = gl;
    world_->setService(renderer_);
    world_->addSystem(renderer_.get());
    Window* win = window_.get();
    clipboard_->read = [win] { return win->clipboardText(); };
    widgets_->onTextInput = [win](bool on) { win->setTextInput(on); };
    return "";
}

std::string Engine::openAudioDevice() {
    std::string error;
    return audio_->openDevice(error) ? "" : error;
}

void Engine::frame(float dt) {
    // A zero width or height leaves the last size in place. The size is set before the step, so
    // the frame's code reads the current one.
    if (window_ && window_->width() > 0 && window_->height() > 0) {
        device_->screenWidth = window_->width();
        device_->screenHeight = window_->height();
    }
    // The route table changes rarely; once a second is soon enough for the online buttons.
    if (device_->reachability && world_->time().unscaledTime >= nextReachabilityCheck_) {
        device_->refreshReachability();
        // Counted from this check, not from the planned time: one made at 12.3 puts the next at
        // 13.3 or later, and missed seconds are not caught up.
        nextReachabilityCheck_ = world_->time().unscaledTime + 1;
    }
    world_->step(dt);
}

void Engine::shutdown() {
    if (shutDown_)
        return;
    // Set before the notice, so a call from inside a quitting handler returns at once, as does the
    // destructor's call after an explicit shutdown.
    shutDown_ = true;
    world_->notifyQuitting();
}

// Quit handlers need a live world, so shutdown comes first. The world goes next, while the systems
// it points to still exist, and with it any share of the renderer service that could keep the
// renderer alive beyond the window.
Engine::~Engine() {
    shutdown();
    world_.reset();
    renderer_.reset(); // its GPU copies go while the window's context lives
    window_.reset();
}

} // namespace tg
