// Engine assembly and the store's commit cadence.
#include "platform/engine/engine.h"

#include "platform/device/currency.h"
#include "platform/audio/register.h"
#include "platform/physics/register.h"
#include "platform/render/register.h"
#include "platform/ui/register.h"

namespace tg {

// Commits at the end of frames (the store limits itself to every 0.2 s),
// and at once on scene change and quit.
class Engine::PrefsCadence : public System {
public:
    explicit PrefsCadence(Prefs& p) : prefs_(p) {}
    void endFrame(World& w) override { prefs_.endFrame(w.time().unscaledTime); }
    void sceneChanging(World&) override { prefs_.flush(); }
    void quitting(World&) override { prefs_.flush(); }

private:
    Prefs& prefs_;
};

void registerEngineTypes(Registry& r) {
    registerUiTypes(r);
    registerRenderTypes(r);
    registerPhysicsTypes(r);
    registerAudioTypes(r);
}

Engine::Engine(EngineOptions options, const GameTypes& registerGameTypes) {
    registry_ = std::make_unique<Registry>();
    registerEngineTypes(*registry_);
    if (registerGameTypes) registerGameTypes(*registry_);

    world_ = std::make_unique<World>(*registry_, options.seed);
    world_->log().setEcho(options.echoLog);

    prefs_ = options.prefsInMemory
                 ? std::shared_ptr<Prefs>(Prefs::inMemory(world_->log()))
                 : std::shared_ptr<Prefs>(Prefs::open(
                       options.prefsPath.empty() ? defaultPrefsPath() : options.prefsPath, world_->log()));
    world_->setService(prefs_);
    cadence_ = std::make_unique<PrefsCadence>(*prefs_);

    device_ = std::make_shared<Device>(options.culture.empty() ? cultureFromEnvironment() : options.culture);
    world_->setService(device_);

    scenes_ = std::make_shared<SceneManager>(*world_, options.scenesDir);
    world_->setService(scenes_);
    world_->addSystem(scenes_.get());
    world_->addSystem(cadence_.get());
}

void Engine::shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    world_->notifyQuitting();
}

Engine::~Engine() {
    shutdown();
    world_.reset();
}

} // namespace tg
