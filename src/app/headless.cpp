// Headless runs print the log, every change of a text widget and, at exit, the store.
#include "app/headless.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ostream>

#include "app/game_types.h"
#include "app/script.h"
#include "navigation/pack_gps.h"
#include "platform/engine/engine.h"

namespace tg {

std::string assetsDir(const Options& o) {
    if (!o.assets.empty()) return o.assets;
    if (const char* env = std::getenv("TRUCKGAME_ASSETS"); env && *env) return env;
    return TG_DEFAULT_ASSETS;
}

std::unique_ptr<Engine> makeEngine(const Options& o, bool echoLog) {
    EngineOptions e;
    e.scenesDir = assetsDir(o) + "/scenes";
    e.prefsPath = o.prefs;
    e.seed = o.seed;
    e.echoLog = echoLog;
    return std::make_unique<Engine>(e, registerGameTypes);
}

void printPrefs(Engine& engine, std::ostream& out) {
    for (const Prefs::Entry& e : engine.prefs().entries()) {
        switch (e.type) {
        case Prefs::Type::Int: out << e.key << " int " << e.i << "\n"; break;
        case Prefs::Type::Float: {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%.9g", e.f);
            out << e.key << " float " << buf << "\n";
            break;
        }
        case Prefs::Type::String: out << e.key << " string " << e.s << "\n"; break;
        }
    }
}

int runHeadless(const Options& o, std::ostream& out) {
    Script script;
    if (!loadRunScript(o.script, script, out)) return 2;
    auto engine = makeEngine(o);
    World& world = engine->world();
    world.onTextChanged = [&](const GameObject& g, const std::string& text) {
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "[%9.3f] ", world.time().time);
        out << stamp << "text " << g.path() << ": " << text << "\n";
    };
    if (std::string err = engine->scenes().loadNow(o.scene); !err.empty()) {
        out << err << "\n";
        return 2;
    }
    ScriptPlayer player(std::move(script));
    double seconds = o.seconds > 0 ? o.seconds : 10;
    auto frames = static_cast<int64_t>(std::ceil(seconds / o.dt - 1e-9));
    for (int64_t i = 0; i < frames && !world.quitRequested() && !player.quitRequested(); ++i) {
        player.beforeFrame(world);
        engine->frame(o.dt);
    }
    engine->shutdown();
    if (o.printPrefs) printPrefs(*engine, out);
    out.flush();
    return 0;
}

static void registerAllTypes(Registry& registry) {
    registerEngineTypes(registry);
    registerGameTypes(registry);
}

int packGps(const std::string& sceneFile, std::ostream& out) {
    Registry registry;
    registerAllTypes(registry);
    return packGpsScene(registry, sceneFile, out);
}

int checkScenes(const Options& o, std::ostream& out) {
    // A whole engine, so that asset names are checked against the real assets too.
    EngineOptions e;
    e.scenesDir = assetsDir(o) + "/scenes";
    e.assetsDir = assetsDir(o);
    e.prefsInMemory = true;
    e.echoLog = false;
    Engine engine(e, registerGameTypes);
    int broken = 0;
    for (const std::string& f : o.check) {
        std::string err = buildSceneFile(engine.world(), f).error;
        if (err.empty()) continue;
        out << err << "\n";
        ++broken;
    }
    return broken ? 2 : 0;
}

} // namespace tg
