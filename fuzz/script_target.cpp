// Input scripts: parsed, then played over the first scene.
#include "app/game_types.h"
#include "app/script.h"
#include "platform/engine/engine.h"
#include "targets.h"

namespace tg::fuzz {

int script(const uint8_t* data, size_t size) {
    Script s = parseScript(std::string(reinterpret_cast<const char*>(data), size), "fuzz.txt");
    if (!s.error.empty())
        return 0;
    // Before the engine, as in a headless run: the engine calls it until it is gone.
    ScriptPlayer player(std::move(s));
    Engine engine(engineOptions(), registerGameTypes);
    engine.world().addSystem(&player);
    if (std::string err = engine.scenes().loadNow("Inicio"); !err.empty())
        broken("the first scene does not load: " + err);
    // Two seconds of game time in coarse steps: the seeds' actions fall inside them.
    for (int i = 0; i < 40 && !engine.world().quitRequested() && !player.quitRequested(); ++i)
        engine.frame(0.05f);
    engine.shutdown();
    return 0;
}

} // namespace tg::fuzz
