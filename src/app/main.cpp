// truckgame: the game in a window, or headless with a script, or a scene checker.
#include <cstdlib>
#include <iostream>

#include "app/headless.h"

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
    if (!o.check.empty()) return tg::checkScenes(o.check, std::cerr);
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    bool noDisplay = (!display || !*display) && (!wayland || !*wayland);
    if (o.headless || noDisplay) return tg::runHeadless(o, std::cout);
    // The window arrives with the renderer; until then the same frames run headless.
    std::cerr << "truckgame: no window yet, running headless\n";
    return tg::runHeadless(o, std::cout);
}
