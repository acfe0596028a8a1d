// Input scripts for headless runs: timed key presses, clicks, calls and typing.
#pragma once
#include <iosfwd>
#include <string>
#include <vector>

namespace tg {

class World;

struct ScriptAction {
    enum class Kind { Press, Release, Tap, Hold, Click, Call, Type, Quit };
    double at = 0;
    Kind kind = Kind::Tap;
    std::string target;    // key name or object path
    std::string operation; // Call only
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

// Feeds a script into a world, frame by frame.
class ScriptPlayer {
public:
    explicit ScriptPlayer(Script s) : script_(std::move(s)) {}
    // Before each frame: everything due at the world's current time.
    void beforeFrame(World& world);
    bool quitRequested() const { return quit_; }

private:
    void run(World& world, const ScriptAction& a);

    Script script_;
    size_t next_ = 0;
    struct Release {
        double at;
        std::string key;
    };
    std::vector<Release> releases_;
    bool quit_ = false;
};

} // namespace tg
