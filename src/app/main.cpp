// truckgame: the game in a window, or headless with a script, or a scene checker.
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "app/check_command.h"
#include "app/headless.h"
#include "app/pack_gps_command.h"
#include "app/window_runner.h"

namespace {

bool set(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

int run(const tg::Options& o) {
    if (!o.check.empty())
        return tg::checkScenes(o, std::cerr);
    if (!o.packGps.empty())
        return tg::packGps(o.packGps, std::cerr);
    bool display = set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER");
    if (o.headless || (!display && o.screenshot.empty()))
        return tg::runHeadless(o, std::cout, std::cerr);
    if (!display) {
        // A screenshot needs no screen: SDL draws offscreen through EGL.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (!set("XDG_RUNTIME_DIR"))
            setenv("XDG_RUNTIME_DIR", std::filesystem::temp_directory_path().c_str(), 1);
    }
    int code = tg::runWindow(o, std::cerr);
    if (code != tg::kNoWindow)
        return code;
    std::cerr << "truckgame: no window, running headless\n";
    return tg::runHeadless(o, std::cout, std::cerr);
}

} // namespace

int main(int argc, char** argv) {
    tg::Options o = tg::parseOptions(argc, argv);
    if (!o.error.empty()) {
        std::cerr << "truckgame: " << o.error << " (truckgame --help lists the options)\n";
        return 2;
    }
    if (o.help) {
        std::cout << tg::usageText();
        return 0;
    }
    // Each runner ends its engine in order (store committed, window and GL context gone) before
    // it returns, on errors too; nothing exits from further down.
    int code = run(o);
    std::cout.flush();
    return code;
}
