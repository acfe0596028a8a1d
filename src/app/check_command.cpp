// Validates scene files the way the game would load them.
#include "app/check_command.h"

#include <filesystem>
#include <ostream>

#include "app/game_engine.h"
#include "app/game_types.h"
#include "platform/engine/engine.h"
#include "platform/physics/physics.h"
#include "platform/scene/scene_loader.h"

namespace tg {

int checkScenes(const Options& o, std::ostream& out) {
    // A whole engine, so that asset names are checked against the real assets too.
    EngineOptions e;
    e.scenesDir = assetsDir(o) + "/scenes";
    e.assetsDir = assetsDir(o);
    e.prefsInMemory = true;
    e.echoLog = false;
    Engine engine(e, registerGameTypes);
    int broken = 0;
    // The project's layer collision settings, when there are any.
    std::string physicsFile = e.assetsDir + "/physics.json";
    if (std::filesystem::exists(physicsFile)) {
        LayerMatrix layers;
        if (std::string err = readPhysicsSettings(physicsFile, layers); !err.empty()) {
            out << err << "\n";
            ++broken;
        }
    }
    for (const std::string& f : o.check) {
        // What the game would mend as it loads is still a fault of the file.
        BuiltScene built = buildSceneFile(engine.world(), f);
        std::vector<std::string> faults =
            built.ok() ? built.warnings : std::vector<std::string>{built.error};
        for (const std::string& fault : faults)
            out << fault << "\n";
        if (!faults.empty())
            ++broken;
    }
    return broken ? 2 : 0;
}

} // namespace tg
