// Headless runs print the log, every change of a text widget and, at exit, the store.
#include "app/headless.h"

#include <cmath>
#include <cstdio>
#include <ostream>

#include "app/game_engine.h"
#include "app/script.h"
#include "platform/engine/engine.h"

namespace tg {

void printPrefs(Engine& engine, std::ostream& out) {
    for (const Prefs::Entry& e : engine.prefs().entries()) {
        switch (e.type) {
        case Prefs::Type::Int:
            out << e.key << " int " << e.i << "\n";
            break;
        case Prefs::Type::Float: {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%.9g", e.f);
            out << e.key << " float " << buf << "\n";
            break;
        }
        case Prefs::Type::String:
            out << e.key << " string " << e.s << "\n";
            break;
        }
    }
    // Not a key line: whoever reads the list must not take these values for stored ones.
    if (std::string why = engine.prefs().whyNotStored(); !why.empty())
        out << "# not stored: " << why << "\n";
}

int runHeadless(const Options& o, std::ostream& out) {
    Script script;
    if (!loadRunScript(o.script, script, out))
        return 2;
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
    if (o.printPrefs)
        printPrefs(*engine, out);
    out.flush();
    return 0;
}

} // namespace tg
