// Builds the game's engine from the command line.
#include "app/game_engine.h"

#include <cstdlib>

#include "app/game_types.h"
#include "platform/engine/engine.h"

namespace tg {

std::string assetsDir(const Options& o) {
    if (!o.assets.empty())
        return o.assets;
    if (const char* env = std::getenv("TRUCKGAME_ASSETS"); env && *env)
        return env;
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

} // namespace tg
