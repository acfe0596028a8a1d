// Command-line parsing.
#include "app/options.h"

#include <cstdlib>
#include <string>

namespace tg {

const char* usageText() {
    return "usage: truckgame [--headless] [--scene NAME|FILE] [--script FILE] [--seconds N] [--dt "
           "S]\n"
           "                 [--prefs PATH] [--seed N] [--print-prefs] [--assets DIR]\n"
           "                 [--screenshot FILE --at SECONDS]\n"
           "       truckgame --check FILE...\n"
           "       truckgame --pack-gps SCENE_FILE\n";
}

Options parseOptions(int argc, char** argv) {
    Options o;
    auto need = [&](int& i, const char* flag) -> const char* {
        if (i + 1 >= argc) {
            o.error = std::string(flag) + " needs a value";
            return nullptr;
        }
        return argv[++i];
    };
    auto number = [&](const char* text, const char* flag, double& out) {
        if (!text)
            return;
        char* end = nullptr;
        out = std::strtod(text, &end);
        if (!end || *end || end == text)
            o.error = std::string(flag) + " needs a number";
    };
    for (int i = 1; i < argc && o.error.empty(); ++i) {
        std::string a = argv[i];
        double v = 0;
        if (a == "--headless")
            o.headless = true;
        else if (a == "--print-prefs")
            o.printPrefs = true;
        else if (a == "--help" || a == "-h")
            o.help = true;
        else if (a == "--scene") {
            if (auto t = need(i, "--scene"))
                o.scene = t;
        } else if (a == "--script") {
            if (auto t = need(i, "--script"))
                o.script = t;
        } else if (a == "--prefs") {
            if (auto t = need(i, "--prefs"))
                o.prefs = t;
        } else if (a == "--assets") {
            if (auto t = need(i, "--assets"))
                o.assets = t;
        } else if (a == "--pack-gps") {
            if (auto t = need(i, "--pack-gps"))
                o.packGps = t;
        } else if (a == "--screenshot") {
            if (auto t = need(i, "--screenshot"))
                o.screenshot = t;
        } else if (a == "--seconds") {
            number(need(i, "--seconds"), "--seconds", o.seconds);
        } else if (a == "--at") {
            number(need(i, "--at"), "--at", o.screenshotAt);
        } else if (a == "--dt") {
            number(need(i, "--dt"), "--dt", v);
            if (o.error.empty() && v <= 0)
                o.error = "--dt must be above 0";
            o.dt = static_cast<float>(v);
        } else if (a == "--seed") {
            number(need(i, "--seed"), "--seed", v);
            o.seed = static_cast<uint64_t>(v);
        } else if (a == "--check") {
            while (i + 1 < argc && std::string(argv[i + 1]).rfind("--", 0) != 0)
                o.check.push_back(argv[++i]);
            if (o.check.empty())
                o.error = "--check needs at least one file";
        } else {
            o.error = "unknown option " + a;
        }
    }
    return o;
}

} // namespace tg
