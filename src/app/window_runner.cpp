// Window mode: events into input, a frame, the picture on screen; --screenshot writes one frame and
// ends.
#include "app/window_runner.h"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <thread>

#include "app/game_engine.h"
#include "app/headless.h"
#include "app/script.h"
#include "platform/core/frame_stats.h"
#include "platform/engine/engine.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"

namespace tg {

float windowFrameStep(float realSeconds) {
    return std::clamp(realSeconds, 0.0f, kLongestFrame);
}

int runWindow(const Options& o, std::ostream& err) {
    using Clock = std::chrono::steady_clock;
    Script script;
    std::string scene;
    if (!prepareRun(o, script, scene, err))
        return 2;
    ScriptPlayer player(std::move(script)); // before the engine, which calls it until it is gone
    auto engine = makeEngine(o);
    const bool shooting = !o.screenshot.empty();
    WindowOptions w;
    w.vsync = !shooting;     // a screenshot run goes as fast as it can, at the fixed step
    w.fitScreen = !shooting; // and its picture has the canvas's own size
    if (std::string e = engine->openWindow(w); !e.empty()) {
        err << "truckgame: " << e << "\n";
        return kNoWindow;
    }
    engine->renderer().keepFrames = shooting; // the frame to write outlives its swap
    engine->device().browser =
        launchBrowser; // links go to the desktop's browser; headless runs log them
    if (std::string e = engine->openAudioDevice(); !e.empty())
        err << "truckgame: " << e << ", playing silent\n";
    World& world = engine->world();
    Window& window = *engine->window();
    player.onClose = [&window] { window.requestClose(); };
    world.addSystem(&player);

    FrameStats stats;
    if (o.stats)
        world.setFrameStats(&stats);
    int code = 0;
    if (std::string e = engine->scenes().loadNow(scene); !e.empty()) {
        err << "truckgame: " << e << "\n";
        code = 2;
    }
    auto last = Clock::now();
    bool shot = false;
    while (code == 0 && !world.quitRequested() && !player.quitRequested()) {
        Window::Events events = window.pollEvents(world.input());
        if (events.closed)
            break;
        if (events.suspended)
            world.notifyQuitting(); // the store commits; the phone may end us unseen
        auto now = Clock::now();
        float real = std::chrono::duration<float>(now - last).count();
        last = now;
        float dt = shooting ? o.dt : windowFrameStep(real);
        // Run length and screenshot time count frames, as headless runs do: a paused game's
        // clock stands still, the run's does not.
        double frameTime = world.time().unscaledTime;
        engine->frame(dt);
        // A run as long as the screenshot's time takes its last frame.
        bool lastFrame = o.seconds > 0 && world.time().unscaledTime + 1e-9 >= o.seconds;
        if (shooting && (frameTime + 1e-9 >= o.screenshotAt ||
                         (lastFrame && o.screenshotAt <= o.seconds + 1e-9))) {
            if (std::string why; !engine->renderer().saveScreenshot(o.screenshot, why)) {
                err << "truckgame: screenshot: " << why << "\n";
                code = 1;
            }
            shot = true;
            break;
        }
        if (lastFrame)
            break;
        if (!shooting && world.targetFrameRate > 0) {
            auto budget = std::chrono::duration<double>(1.0 / world.targetFrameRate);
            std::this_thread::sleep_until(now +
                                          std::chrono::duration_cast<Clock::duration>(budget));
        }
    }
    if (code == 0 && shooting && !shot) {
        err << "truckgame: screenshot: the game ended before " << o.screenshotAt << " s\n";
        code = 1;
    }
    // Every way out: the store commits, then the window and its GL context go.
    engine->shutdown();
    world.removeSystem(&player);
    world.setFrameStats(nullptr);
    engine.reset();
    if (o.stats && code == 0)
        printFrameStats(stats, std::cout);
    return code;
}

} // namespace tg
