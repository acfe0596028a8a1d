// Window mode: events into input, a frame, the picture on screen; --screenshot writes one frame and
// ends.
#include "app/window_runner.h"

#include <algorithm>
#include <chrono>
#include <ostream>
#include <thread>

#include "app/game_engine.h"
#include "app/script.h"
#include "platform/engine/engine.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"

namespace tg {

int runWindow(const Options& o, std::ostream& err) {
    using Clock = std::chrono::steady_clock;
    Script script;
    if (!loadRunScript(o.script, script, err))
        return 2;
    auto engine = makeEngine(o);
    const bool shooting = !o.screenshot.empty();
    WindowOptions w;
    w.vsync = !shooting; // a screenshot run goes as fast as it can, at the fixed step
    if (std::string e = engine->openWindow(w); !e.empty()) {
        err << "truckgame: " << e << "\n";
        return kNoWindow;
    }
    if (std::string e = engine->openAudioDevice(); !e.empty())
        err << "truckgame: " << e << ", playing silent\n";
    World& world = engine->world();
    if (std::string e = engine->scenes().loadNow(o.scene); !e.empty()) {
        err << e << "\n";
        return 2;
    }

    ScriptPlayer player(std::move(script));
    Window& window = *engine->window();
    auto last = Clock::now();
    int code = 0;
    bool shot = false;
    while (!world.quitRequested() && !player.quitRequested()) {
        Window::Events events = window.pollEvents(world.input());
        if (events.closed)
            break;
        if (events.suspended)
            world.notifyQuitting(); // the store commits; the phone may end us unseen
        auto now = Clock::now();
        float real = std::chrono::duration<float>(now - last).count();
        last = now;
        // A long stall (a dragged window, a breakpoint) must not become one huge step.
        float dt = shooting ? o.dt : std::clamp(real, 0.0f, 0.1f);
        double frameTime = world.time().time;
        player.beforeFrame(world);
        engine->frame(dt);
        if (shooting && frameTime + 1e-9 >= o.screenshotAt) {
            std::string why;
            if (!engine->renderer().saveScreenshot(o.screenshot, why)) {
                err << "truckgame: screenshot: " << why << "\n";
                code = 1;
            }
            shot = true;
            break;
        }
        if (o.seconds > 0 && world.time().time + 1e-9 >= o.seconds)
            break;
        if (!shooting && world.targetFrameRate > 0) {
            auto budget = std::chrono::duration<double>(1.0 / world.targetFrameRate);
            std::this_thread::sleep_until(now +
                                          std::chrono::duration_cast<Clock::duration>(budget));
        }
    }
    if (shooting && !shot) {
        err << "truckgame: screenshot: the game ended before " << o.screenshotAt << " s\n";
        code = 1;
    }
    engine->shutdown();
    return code;
}

} // namespace tg
