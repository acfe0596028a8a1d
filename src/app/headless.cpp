// Headless runs print, in the order it happens, the log, every change of a text widget, traces and
// prints, and at exit the store.
#include "app/headless.h"

#include <cmath>
#include <cstdio>
#include <ostream>

#include "app/game_engine.h"
#include "app/scene_report.h"
#include "app/script.h"
#include "platform/core/frame_stats.h"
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

void printFrameStats(const FrameStats& stats, std::ostream& out) {
    out << "stats: " << stats.frames() << " frames\n";
    const char* names[] = {"logic", "physics", "render"};
    for (int p = 0; p < FrameStats::kParts; ++p) {
        FrameStats::Summary s = stats.summary(static_cast<FrameStats::Part>(p));
        char buf[128];
        std::snprintf(buf, sizeof buf, "stats: %-7s mean %.3f ms  p99 %.3f ms  max %.3f ms\n",
                      names[p], s.mean * 1e3, s.p99 * 1e3, s.max * 1e3);
        out << buf;
    }
}

static std::string stamp(double time) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "[%9.3f] ", time);
    return buf;
}

int runHeadless(const Options& o, std::ostream& out, std::ostream& err) {
    Script script;
    std::string scene;
    if (!prepareRun(o, script, scene, err))
        return 2;

    // Before the engine: it calls them until it is gone.
    ScriptPlayer player(std::move(script));
    std::unique_ptr<ActiveTrace> trace;
    bool firstLoad = true;
    auto sink = [&](double time, const std::string& text, bool warning) {
        // The run reports a first scene that does not load itself, once.
        if (firstLoad && warning && text.rfind("warning: scene not loaded: ", 0) == 0)
            return;
        std::string line = stamp(time) + text + "\n";
        out << line;
        if (warning) {
            out.flush();
            err << line;
        }
    };
    auto engine = makeEngine(o, sink);
    World& world = engine->world();
    auto print = [&](const std::string& kind, const std::string& text) {
        out << stamp(world.time().time) << kind << " " << text << "\n";
    };
    world.onTextChanged = [&](const GameObject& g, const std::string& text) {
        print("text", g.path() + ": " + text);
    };
    player.onPrint = [&](const std::string& text) { print("print", text); };
    world.addSystem(&player);
    if (!o.trace.empty()) {
        trace = std::make_unique<ActiveTrace>(
            o.trace, [&](const std::string& text) { print("active", text); });
        world.addSystem(trace.get());
    }

    FrameStats stats;
    if (o.stats)
        world.setFrameStats(&stats);
    std::string loadError = engine->scenes().loadNow(scene);
    firstLoad = false;
    int code = 0;
    if (!loadError.empty()) {
        err << "truckgame: " << loadError << "\n";
        code = 2;
    } else {
        double seconds = o.seconds > 0 ? o.seconds : 10;
        // The options keep both finite and in range, so the count fits.
        auto frames = static_cast<int64_t>(std::ceil(seconds / o.dt - 1e-9));
        for (int64_t i = 0; i < frames && !world.quitRequested() && !player.quitRequested(); ++i)
            engine->frame(o.dt);
    }
    engine->shutdown();
    world.setFrameStats(nullptr);
    if (o.stats && code == 0)
        printFrameStats(stats, out);
    if (o.printPrefs && code == 0)
        printPrefs(*engine, out);
    out.flush();
    return code;
}

} // namespace tg
