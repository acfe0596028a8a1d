// truckgame: the game in a window, or headless with a script, or a scene checker.
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "app/check_command.h"
#include "app/headless.h"
#include "app/pack_gps_command.h"
#include "app/window_runner.h"

int main(int argc, char** argv) {
    tg::Options o = tg::parseOptions(argc, argv);
    if (!o.error.empty()) {
        std::cerr << "truckgame: " << o.error << "\n" << tg::usageText();
        return 2;
    }
    if (o.help) {
        std::cout << tg::usageText();
        return 0;
    }
    if (!o.check.empty())
        return tg::checkScenes(o, std::cerr);
    if (!o.packGps.empty())
        return tg::packGps(o.packGps, std::cerr);
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    bool display = set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER");
    if (o.headless || (!display && o.screenshot.empty()))
        return tg::runHeadless(o, std::cout);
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
    return tg::runHeadless(o, std::cout);
}
