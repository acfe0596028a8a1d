// Builds the game's engine from the command line.
#include "app/game_engine.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <vector>

#include "app/game_types.h"
#include "app/script.h"
#include "platform/engine/engine.h"

namespace tg {

// The folder is not tested here, so a wrong one first shows when a caller looks for a file beneath
// it. The scene checker, the engine and the scene lookup all call this, which keeps them on the
// same folder.
std::string assetsDir(const Options& o) {
    if (!o.assets.empty())
        return o.assets;
    // A variable that is set but empty counts as not set.
    if (const char* env = std::getenv("TRUCKGAME_ASSETS"); env && *env)
        return env;
    return TG_DEFAULT_ASSETS;
}

std::unique_ptr<Engine> makeEngine(const Options& o, Log::Sink sink) {
    EngineOptions e;
    e.scenesDir = assetsDir(o) + "/scenes";
    e.prefsPath = o.prefs;
    e.seed = o.seed;
    e.logSink = std::move(sink);
    e.systemNetwork = true;
    e.offline = o.offline;
    return std::make_unique<Engine>(e, registerGameTypes);
}

std::string resolveScene(const Options& o, std::string& error) {
    namespace fs = std::filesystem;
    // With an error code the filesystem tests answer false where they would otherwise throw, so an
    // unreadable folder still ends in a message.
    std::error_code ec;
    const std::string& s = o.scene;
    fs::path scenes = fs::path(assetsDir(o)) / "scenes";
    // The size test must come first: the subtraction is unsigned and would wrap round for a text
    // shorter than the tail.
    auto ends = [](const std::string& t, const std::string& tail) {
        return t.size() >= tail.size() && t.compare(t.size() - tail.size(), tail.size(), tail) == 0;
    };
    bool looksLikePath = s.find('/') != std::string::npos;
    if (!looksLikePath) {
        // "Inicio.json" is cut to "Inicio"; a bare ".json" leaves nothing and is turned away by
        // the next test.
        std::string name = ends(s, ".json") ? s.substr(0, s.size() - 5) : s;
        // A scene of the assets wins over a file of the same name in the current folder.
        if (!name.empty() && fs::is_regular_file(scenes / (name + ".json"), ec))
            return name;
    }
    // This has to come before the existence test below, which is true of folders too.
    if (fs::is_directory(s, ec)) {
        error = s + ": is a folder, not a scene file";
        return "";
    }
    if (fs::exists(s, ec))
        return looksLikePath ? s : "./" + s; // a file here, not a scene name
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(scenes, ec))
        if (entry.path().extension() == ".json")
            names.push_back(entry.path().stem().string());
    // Folders are listed in no fixed order, so sorting keeps the message the same from run to run.
    std::sort(names.begin(), names.end());
    std::string list;
    for (const std::string& n : names)
        list += (list.empty() ? "" : ", ") + n;
    error = looksLikePath
                ? s + ": no such file"
                : "no scene \"" + s + "\" (scenes: " + (list.empty() ? "none" : list) + ")";
    return "";
}

std::string checkPrefsPath(const Options& o) {
    namespace fs = std::filesystem;
    if (o.prefs.empty())
        return ""; // the default location's folders are made as needed
    std::error_code ec;
    if (fs::is_directory(o.prefs, ec))
        return "--prefs " + o.prefs + ": is a folder, not a store file";
    // A bare file name has an empty parent path; made absolute first, its parent is the current
    // folder.
    fs::path folder = fs::absolute(o.prefs, ec).parent_path();
    // A folder that is there but unusable is the store's to report (it then runs in memory).
    if (!fs::exists(folder, ec))
        return "--prefs " + o.prefs + ": the folder " + folder.string() + " does not exist";
    return "";
}

// The checks stop at the first failure, so a run reports one problem at a time. An empty scene
// name is the sign of failure from resolveScene.
bool prepareRun(const Options& o, Script& script, std::string& scene, std::ostream& err) {
    if (!loadRunScript(o.script, script, err))
        return false;
    std::string why;
    scene = resolveScene(o, why);
    if (scene.empty()) {
        err << "truckgame: " << why << "\n";
        return false;
    }
    if (std::string e = checkPrefsPath(o); !e.empty()) {
        err << "truckgame: " << e << "\n";
        return false;
    }
    return true;
}

} // namespace tg
