// Scene files as --check reads them, then as the game runs them.
#include <memory>

#include "app/game_types.h"
#include "platform/core/files.h"
#include "platform/engine/engine.h"
#include "platform/scene/scene_loader.h"
#include "targets.h"

namespace tg::fuzz {

int scene(const uint8_t* data, size_t size) {
    // A fresh engine each time: one input's persistent objects must not shape the next.
    Engine engine(engineOptions(), registerGameTypes);

    const std::string path = scratchDir() + "/scene.json";
    writeFile(path, data, size);
    BuiltScene checked = buildSceneFile(engine.world(), path);
    std::string loaded = engine.scenes().loadNow(path);
    if (checked.ok() != loaded.empty())
        broken("the checker and the loader disagree: \"" + checked.error + "\" / \"" + loaded +
               "\"");
    if (!checked.ok())
        return 0;
    for (auto& t : checked.templates)
        engine.world().instantiate(*t);
    for (int i = 0; i < 5; ++i)
        engine.frame(1.0f / 30.0f);
    engine.shutdown();
    return 0;
}

} // namespace tg::fuzz
