// The input-script format: one action a line, "at SECONDS" or "wait SECONDS" to place it in time.
#include "app/script.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <ostream>
#include <sstream>

#include "app/scene_report.h"
#include "platform/core/files.h"
#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/input_field.h"

namespace tg {

namespace {

// Takes what is left of the line and drops blanks at both ends, while spaces inside stay, so an
// object path or typed text may hold several words. A rest of spaces and tabs alone gives an empty
// string, which callers read as "nothing more on this line".
std::string restOf(std::istringstream& in) {
    std::string rest;
    std::getline(in, rest);
    size_t start = rest.find_first_not_of(" \t");
    size_t end = rest.find_last_not_of(" \t\r");
    return start == std::string::npos ? "" : rest.substr(start, end - start + 1);
}

// A missing, negative or non-finite number fails. The value may have been overwritten by then,
// which does no harm because the callers give up the whole script.
bool readNumber(std::istringstream& in, double& v) {
    return static_cast<bool>(in >> v) && std::isfinite(v) && v >= 0;
}

// Decides which of the player's two lists an action joins: these kinds run in beginFrame, all
// others in update.
bool isKeyAction(ScriptAction::Kind k) {
    using K = ScriptAction::Kind;
    return k == K::Press || k == K::Release || k == K::Tap || k == K::Hold;
}

} // namespace

// Reads line by line and stops at the first bad one, so the result holds either actions or an
// error. With "at 2 press w", "wait 0.5" and "tap e" on three lines, the press lands at 2 and the
// tap at 2.5.
Script parseScript(const std::string& text, const std::string& file) {
    Script out;
    std::istringstream lines(text);
    std::string line;
    // Carried from line to line: "at" sets it, "wait" adds to it, and actions with neither share
    // the time of the one before.
    double cursor = 0;
    int number = 0;
    // The actions read so far are dropped, so a broken script never runs in part.
    auto fail = [&](const std::string& msg) {
        out.actions.clear();
        out.error = file + ":" + std::to_string(number) + ": " + msg;
        return out;
    };
    // A key name as the window gives it: letters in any case.
    auto readKey = [&](std::istringstream& in, std::string& key) -> std::string {
        if (!(in >> key))
            return "needs a key name";
        // The unsigned char parameter matters: tolower is undefined for the negative values a
        // plain char may hold.
        std::transform(key.begin(), key.end(), key.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (!Input::knownKey(key))
            return "unknown key \"" + key + "\" (keys: " + Input::keyNamesText() + ")";
        return "";
    };
    while (std::getline(lines, line)) {
        // Counted before blank and comment lines are skipped, so the number in an error is the
        // line's place in the file.
        ++number;
        // Whole-line comments only: typed text may hold a '#'.
        if (size_t first = line.find_first_not_of(" \t");
            first != std::string::npos && line[first] == '#')
            continue;
        std::istringstream in(line);
        std::string word;
        if (!(in >> word))
            continue;
        // The time is absolute and may lie before the cursor, since the sort at the end puts
        // actions in order. An "at" alone on its line just moves the cursor for the lines below.
        if (word == "at") {
            if (!readNumber(in, cursor))
                return fail("\"at\" needs a time in seconds");
            if (!(in >> word))
                continue;
        }
        // Tested separately from "at", so both can share a line: "at 2 wait 1" leaves the cursor
        // at 3.
        if (word == "wait") {
            double d;
            if (!readNumber(in, d))
                return fail("\"wait\" needs a number of seconds");
            cursor += d;
            if (std::string extra = restOf(in); !extra.empty())
                return fail("one action a line: put \"" + extra + "\" on a line of its own");
            continue;
        }
        ScriptAction a;
        a.at = cursor;
        a.line = number;
        bool wholeLine = false; // the action takes the rest of the line
        if (word == "press" || word == "release" || word == "tap") {
            a.kind = word == "press"     ? ScriptAction::Kind::Press
                     : word == "release" ? ScriptAction::Kind::Release
                                         : ScriptAction::Kind::Tap;
            if (std::string e = readKey(in, a.target); !e.empty())
                return fail("\"" + word + "\": " + e);
        } else if (word == "hold") {
            a.kind = ScriptAction::Kind::Hold;
            if (std::string e = readKey(in, a.target); !e.empty())
                return fail("\"hold\": " + e);
            if (!readNumber(in, a.duration))
                return fail("\"hold\" needs a key name and a duration");
        } else if (word == "click") {
            a.kind = ScriptAction::Kind::Click;
            // The path is the whole rest of the line, so it may contain spaces. In "call", "type"
            // and "print" the target ends at the first blank, because more words follow it.
            a.target = restOf(in);
            wholeLine = true;
            if (a.target.empty())
                return fail("\"click\" needs an object path");
        } else if (word == "call") {
            a.kind = ScriptAction::Kind::Call;
            if (!(in >> a.target >> a.operation))
                return fail("\"call\" needs an object and an operation");
            // May be empty here; whether the operation accepts that is known only when it is
            // looked up at run time.
            a.argument = restOf(in);
            wholeLine = true;
        } else if (word == "type") {
            a.kind = ScriptAction::Kind::Type;
            if (!(in >> a.target))
                return fail("\"type\" needs an object path and text");
            a.argument = restOf(in);
            wholeLine = true;
        } else if (word == "print") {
            a.kind = ScriptAction::Kind::Print;
            // The word after the path is optional: when there is none, the operation stays empty
            // and the whole object is described.
            if (!(in >> a.target))
                return fail("\"print\" needs an object path");
            in >> a.operation;
        } else if (word == "quit" || word == "close") {
            a.kind = word == "quit" ? ScriptAction::Kind::Quit : ScriptAction::Kind::Close;
        } else {
            return fail("unknown action \"" + word + "\"");
        }
        // Actions with a fixed number of words must end here, so "tap e tap f" is refused instead
        // of losing its second half.
        if (!wholeLine)
            if (std::string extra = restOf(in); !extra.empty())
                return fail("one action a line: put \"" + extra + "\" on a line of its own");
        out.actions.push_back(a);
    }
    // The player walks its lists with an index and stops at the first action still to come, so
    // they must be in time order. The sort is stable to keep actions of equal time in file order.
    std::stable_sort(out.actions.begin(), out.actions.end(),
                     [](const ScriptAction& x, const ScriptAction& y) { return x.at < y.at; });
    return out;
}

Script loadScript(const std::string& path) {
    Script s;
    std::error_code ec;
    // Gives a folder its own message. With the error code nothing is thrown, and a path that does
    // not exist goes on to the read below.
    if (std::filesystem::is_directory(path, ec)) {
        s.error = path + ": is a folder, not a script";
        return s;
    }
    std::optional<std::string> text = readTextFile(path);
    if (!text) {
        s.error = path + ": cannot be read";
        return s;
    }
    return parseScript(*text, path);
}

bool loadRunScript(const std::string& path, Script& script, std::ostream& err) {
    // No script is not an error: the caller's script is left as it was.
    if (path.empty())
        return true;
    script = loadScript(path);
    if (script.error.empty())
        return true;
    err << "truckgame: " << script.error << "\n";
    return false;
}

ScriptPlayer::ScriptPlayer(Script s) {
    // Both lists stay sorted by time, because the actions are dealt out in their sorted order.
    for (ScriptAction& a : s.actions)
        (isKeyAction(a.kind) ? keys_ : interface_).push_back(std::move(a));
}

void ScriptPlayer::beginFrame(World& world) {
    // The small allowance keeps an action from slipping a frame when summed frame steps end a hair
    // below its time.
    double now = world.time().time + 1e-9;
    // Releases of taps and holds first, so a new press of the same key counts.
    while (!releases_.empty() && releases_.top().at <= now) {
        world.input().releaseKey(releases_.top().key);
        releases_.pop();
    }
    while (nextKey_ < keys_.size() && keys_[nextKey_].at <= now)
        run(world, keys_[nextKey_++]);
}

void ScriptPlayer::update(World& world) {
    double now = world.time().time + 1e-9;
    // A quit also holds back later actions due in the same frame, so a print after it does not
    // run.
    while (nextInterface_ < interface_.size() && interface_[nextInterface_].at <= now && !quit_)
        run(world, interface_[nextInterface_++]);
}

// A missing target costs a warning and that one action; the script goes on.
static GameObject* findTarget(World& world, const std::string& path) {
    if (GameObject* g = world.find(path))
        return g;
    world.log().warn("script: no switched-on object \"" + path + "\"");
    return nullptr;
}

// Turns the script's text into the kind of value the operation declares; false means it does not
// fit. std::stoi and std::stof throw on text without a number or out of range, and the catch turns
// that into false as well.
static bool parseArgument(const std::string& text, ArgKind kind, World& world, Value& out) {
    try {
        switch (kind) {
        case ArgKind::None:
            out = {};
            return text.empty();
        case ArgKind::Bool:
            if (text != "true" && text != "false")
                return false;
            out = text == "true";
            return true;
        case ArgKind::Int:
            out = std::stoi(text);
            return true;
        case ArgKind::Float:
            out = std::stof(text);
            return true;
        case ArgKind::String:
            out = text;
            return true;
        case ArgKind::Object:
            // A path that finds nothing is not refused here, unlike a malformed number.
            out = Handle<GameObject>(world.find(text));
            return true;
        }
    } catch (const std::exception&) {
    }
    return false;
}

void ScriptPlayer::run(World& world, const ScriptAction& a) {
    Input& in = world.input();
    switch (a.kind) {
    case ScriptAction::Kind::Press:
        in.pressKey(a.target);
        break;
    case ScriptAction::Kind::Release:
        in.releaseKey(a.target);
        break;
    case ScriptAction::Kind::Tap:
        in.pressKey(a.target);
        // Queued after this frame's releases were handled, so the key stays down for the whole
        // frame even when the due time has already passed.
        releases_.push({a.at + 1e-6, releaseCount_++, a.target}); // released before the next frame
        break;
    case ScriptAction::Kind::Hold:
        in.pressKey(a.target);
        // Counted from the scheduled time, not from the frame that ran it: a hold at 1 for 0.5 s
        // ends on the first frame at or after 1.5.
        releases_.push({a.at + a.duration, releaseCount_++, a.target});
        break;
    case ScriptAction::Kind::Print:
        if (onPrint)
            onPrint(describe(world, a.target, a.operation));
        break;
    case ScriptAction::Kind::Click: {
        GameObject* g = findTarget(world, a.target);
        if (!g)
            break;
        if (auto* b = g->getComponent<Button>())
            b->click();
        else
            world.log().warn("script: \"" + a.target + "\" is not a button");
        break;
    }
    case ScriptAction::Kind::Type: {
        GameObject* g = findTarget(world, a.target);
        if (!g)
            break;
        if (auto* f = g->getComponent<InputField>())
            f->type(a.argument);
        else
            world.log().warn("script: \"" + a.target + "\" is not a text field");
        break;
    }
    case ScriptAction::Kind::Call: {
        GameObject* g = findTarget(world, a.target);
        if (!g)
            break;
        const OperationInfo* op = nullptr;
        Object* receiver = nullptr;
        // The first component that knows the operation receives the call. The object's own
        // operations are tried only when no component has it.
        for (auto& c : g->components())
            if (c->type() && (op = c->type()->operation(a.operation))) {
                receiver = c.get();
                break;
            }
        if (!op && (op = world.registry().gameObjectType().operation(a.operation)))
            receiver = g;
        if (!op) {
            world.log().warn("script: \"" + a.target + "\" has no operation \"" + a.operation +
                             "\"");
            break;
        }
        Value arg;
        if (!parseArgument(a.argument, op->arg, world, arg)) {
            world.log().warn(std::string("script: ") + a.operation + " takes " +
                             argKindName(op->arg));
            break;
        }
        op->call(*receiver, arg);
        break;
    }
    case ScriptAction::Kind::Close:
        // A handler takes over the closing, and quit_ stays false; the run then ends through
        // whatever the handler sets off.
        if (onClose)
            onClose();
        else
            quit_ = true;
        break;
    case ScriptAction::Kind::Quit:
        quit_ = true;
        break;
    }
}

} // namespace tg
