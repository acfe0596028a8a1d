// Command-line parsing: every value is checked here, so a run never starts on a number it cannot
// use.
#include "app/options.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace tg {

namespace {

constexpr double kMaxSeconds = 1e6; // about eleven and a half days of game time
// The smallest step with the longest time gives 1e6 / 1e-4 = 1e10 frames, more than 32 bits hold;
// the headless runner counts them in an int64_t.
constexpr double kMinDt = 1e-4, kMaxDt = 1;

// Fifteen digits show the limits as they are written by hand: 1e-4 as 0.0001 and 1e6 as 1000000.
std::string show(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

} // namespace

const char* usageText() {
    return "usage: truckgame [--headless] [--scene NAME|FILE] [--script FILE] [--seconds N] [--dt "
           "S]\n"
           "                 [--prefs PATH] [--seed N] [--print-prefs] [--stats] [--assets DIR]\n"
           "                 [--offline] [--trace active|PATTERN] [--screenshot FILE [--at "
           "SECONDS]]\n"
           "       truckgame --check FILE...\n"
           "       truckgame --pack-gps SCENE_FILE\n";
}

// Nothing is printed here and the process does not exit: the first problem goes into `error`,
// which ends the loop, and the caller must look at it before using the rest. A repeated option
// overwrites its earlier value, except --check, which adds to its list.
Options parseOptions(int argc, char** argv) {
    Options o;
    bool atGiven = false;
    // Takes `i` by reference and steps it onto the value, so the main loop does not read the value
    // as an option. The next argument is taken whatever it looks like.
    auto need = [&](int& i, const char* flag) -> const char* {
        if (i + 1 >= argc) {
            o.error = std::string(flag) + " needs a value";
            return nullptr;
        }
        return argv[++i];
    };
    // A finite number in [lo, hi] (above lo when `above`), else an error naming the option.
    auto number = [&](const char* text, const char* flag, double lo, double hi, bool above,
                      const char* what, double& out) {
        // A null text means `need` has already set the error, which must not be replaced.
        if (!text)
            return;
        char* end = nullptr;
        double v = std::strtod(text, &end);
        // Each test covers something strtod lets through: no number at all, trailing text as in
        // "10s", and the words "nan" and "inf".
        bool ok =
            end != text && *end == 0 && std::isfinite(v) && (above ? v > lo : v >= lo) && v <= hi;
        if (!ok) {
            // For "--dt 2" this reads: --dt needs a step in seconds from 0.0001 to 1, not "2".
            o.error = std::string(flag) + " needs " + what + " " + (above ? "above " : "from ") +
                      show(lo) + (above ? " and at most " : " to ") + show(hi) + ", not \"" + text +
                      "\"";
            return;
        }
        out = v;
    };
    for (int i = 1; i < argc && o.error.empty(); ++i) {
        std::string a = argv[i];
        if (a == "--headless")
            o.headless = true;
        else if (a == "--print-prefs")
            o.printPrefs = true;
        else if (a == "--stats")
            o.stats = true;
        else if (a == "--offline")
            o.offline = true;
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
        } else if (a == "--trace") {
            if (auto t = need(i, "--trace"))
                o.trace = t;
        } else if (a == "--pack-gps") {
            if (auto t = need(i, "--pack-gps"))
                o.packGps = t;
        } else if (a == "--screenshot") {
            if (auto t = need(i, "--screenshot"))
                o.screenshot = t;
        } else if (a == "--seconds") {
            // Zero is shut out because a `seconds` of 0 means the option was not given.
            number(need(i, "--seconds"), "--seconds", 0, kMaxSeconds, true, "a number of seconds",
                   o.seconds);
        } else if (a == "--at") {
            // Recorded apart from the value, since "--at 0" is valid and equals the default; the
            // check after the loop could not tell them apart otherwise.
            atGiven = true;
            number(need(i, "--at"), "--at", 0, kMaxSeconds, false, "a time in seconds",
                   o.screenshotAt);
        } else if (a == "--dt") {
            // `number` writes a double while the option is a float. Starting from the present step
            // leaves it unchanged when the text is refused.
            double v = o.dt;
            number(need(i, "--dt"), "--dt", kMinDt, kMaxDt, false, "a step in seconds", v);
            o.dt = static_cast<float>(v);
        } else if (a == "--seed") {
            const char* t = need(i, "--seed");
            // This leaves the option loop itself; `need` has already set the error.
            if (!t)
                break;
            // Digits only: strtoull would take "-1" as the largest seed.
            std::string s = t;
            char* end = nullptr;
            // strtoull sets errno on overflow but does not clear it on success, so an old ERANGE
            // would make a good seed look too large.
            errno = 0;
            unsigned long long v = std::strtoull(t, &end, 10);
            // The digit test also refuses spaces, signs and trailing text. ERANGE catches what is
            // all digits but too big, such as 18446744073709551616.
            if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos ||
                errno == ERANGE)
                o.error =
                    "--seed needs a whole number from 0 to 18446744073709551615, not \"" + s + "\"";
            else
                o.seed = v;
        } else if (a == "--check") {
            // Files run up to the next argument that starts with two dashes: "--check a.json
            // b.json --stats" checks two files and then reads --stats.
            while (i + 1 < argc && std::string(argv[i + 1]).rfind("--", 0) != 0)
                o.check.push_back(argv[++i]);
            if (o.check.empty())
                o.error = "--check needs at least one file";
        } else {
            o.error = "unknown option " + a;
        }
    }
    // Options that depend on each other are compared only once all are read, so their order on the
    // command line does not matter. An earlier error is kept.
    if (!o.error.empty())
        return o;
    if (o.headless && !o.screenshot.empty())
        o.error = "--screenshot draws the window's picture and cannot go with --headless (it needs "
                  "no display)";
    else if (atGiven && o.screenshot.empty())
        o.error = "--at is the time of a --screenshot";
    return o;
}

} // namespace tg
