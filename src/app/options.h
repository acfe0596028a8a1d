// Command line of the truckgame executable.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace tg {

struct Options {
    bool headless = false;
    std::string scene = "Inicio";
    std::string script;
    double seconds = 0; // 0 (not given): until the script quits, or 10 s headless
    float dt = 1.0f / 60.0f;
    std::string prefs;
    uint64_t seed = 1;
    bool printPrefs = false;
    bool stats = false; // at exit, the frame count and the frames' logic, physics and render times
    bool offline = false; // the device reports no route to the internet
    std::string assets;
    std::string trace;              // --trace: "active" for every object, or a glob of paths
    std::vector<std::string> check; // --check FILE...
    std::string packGps;            // --pack-gps SCENE_FILE
    std::string screenshot;
    double screenshotAt = 0;
    bool help = false;
    std::string error;
};

Options parseOptions(int argc, char** argv);
const char* usageText();

} // namespace tg
