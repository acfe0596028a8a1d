// Input scripts for headless runs: timed key presses, clicks, calls, typing and prints.
#pragma once
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <queue>
#include <string>
#include <vector>

#include "platform/core/system.h"

namespace tg {

class World;

struct ScriptAction {
    enum class Kind { Press, Release, Tap, Hold, Click, Call, Type, Print, Close, Quit };
    double at = 0;
    Kind kind = Kind::Tap;
    std::string target;    // key name or object path
    std::string operation; // Call: the operation; Print: COMPONENT.FIELD, "position" or empty
    std::string argument;  // Call: its argument; Type: the text
    double duration = 0;   // Hold only
    int line = 0;
};

struct Script {
    std::vector<ScriptAction> actions; // sorted by time
    std::string error;                 // "file:line: message" when it failed to parse
};

Script parseScript(const std::string& text, const std::string& file);
Script loadScript(const std::string& path);
// The script a run was given (none: empty); false, with the reason on `err`, when it is broken.
bool loadRunScript(const std::string& path, Script& script, std::ostream& err);

// Feeds a script into a world as one of its systems: keys before the frame's input is read,
// clicks, calls, typing and prints where the widgets' own events go (after Start, before Update),
// so that an action at time 0 finds the loaded state.
class ScriptPlayer : public System {
public:
    explicit ScriptPlayer(Script s);
    void beginFrame(World& world) override;
    void update(World& world) override;
    bool quitRequested() const { return quit_; }
    // Where the lines of `print` go (without the time stamp).
    std::function<void(const std::string&)> onPrint;
    // `close`: the window's close button (unset: the run ends as on `quit`).
    std::function<void()> onClose;

private:
    void run(World& world, const ScriptAction& a);

    std::vector<ScriptAction> keys_, interface_;
    size_t nextKey_ = 0, nextInterface_ = 0;
    struct Release {
        double at;
        uint64_t order; // equal times release in the order they were pressed
        std::string key;
        bool operator>(const Release& o) const { return at != o.at ? at > o.at : order > o.order; }
    };
    std::priority_queue<Release, std::vector<Release>, std::greater<Release>> releases_;
    uint64_t releaseCount_ = 0;
    bool quit_ = false;
};

} // namespace tg
