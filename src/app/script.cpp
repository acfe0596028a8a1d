// The input-script format: one action a line, "at SECONDS" or "wait SECONDS" to place it in time.
#include "app/script.h"

#include <algorithm>
#include <ostream>
#include <sstream>

#include "platform/core/files.h"
#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/input_field.h"

namespace tg {

namespace {

std::string restOf(std::istringstream& in) {
    std::string rest;
    std::getline(in, rest);
    size_t start = rest.find_first_not_of(' ');
    return start == std::string::npos ? "" : rest.substr(start);
}

bool readNumber(std::istringstream& in, double& v) {
    return static_cast<bool>(in >> v);
}

} // namespace

Script parseScript(const std::string& text, const std::string& file) {
    Script out;
    std::istringstream lines(text);
    std::string line;
    double cursor = 0;
    int number = 0;
    auto fail = [&](const std::string& msg) {
        out.actions.clear();
        out.error = file + ":" + std::to_string(number) + ": " + msg;
        return out;
    };
    while (std::getline(lines, line)) {
        ++number;
        // Whole-line comments only: typed text may hold a '#'.
        if (size_t first = line.find_first_not_of(" \t");
            first != std::string::npos && line[first] == '#')
            continue;
        std::istringstream in(line);
        std::string word;
        if (!(in >> word))
            continue;
        if (word == "at") {
            if (!readNumber(in, cursor) || cursor < 0)
                return fail("\"at\" needs a time in seconds");
            if (!(in >> word))
                continue;
        }
        if (word == "wait") {
            double d;
            if (!readNumber(in, d) || d < 0)
                return fail("\"wait\" needs a number of seconds");
            cursor += d;
            continue;
        }
        ScriptAction a;
        a.at = cursor;
        a.line = number;
        if (word == "press" || word == "release" || word == "tap") {
            a.kind = word == "press"     ? ScriptAction::Kind::Press
                     : word == "release" ? ScriptAction::Kind::Release
                                         : ScriptAction::Kind::Tap;
            if (!(in >> a.target))
                return fail("\"" + word + "\" needs a key name");
        } else if (word == "hold") {
            a.kind = ScriptAction::Kind::Hold;
            if (!(in >> a.target) || !readNumber(in, a.duration) || a.duration < 0)
                return fail("\"hold\" needs a key name and a duration");
        } else if (word == "click") {
            a.kind = ScriptAction::Kind::Click;
            a.target = restOf(in);
            if (a.target.empty())
                return fail("\"click\" needs an object path");
        } else if (word == "call") {
            a.kind = ScriptAction::Kind::Call;
            if (!(in >> a.target >> a.operation))
                return fail("\"call\" needs an object and an operation");
            a.argument = restOf(in);
        } else if (word == "type") {
            a.kind = ScriptAction::Kind::Type;
            if (!(in >> a.target))
                return fail("\"type\" needs an object path and text");
            a.argument = restOf(in);
        } else if (word == "quit") {
            a.kind = ScriptAction::Kind::Quit;
        } else {
            return fail("unknown action \"" + word + "\"");
        }
        out.actions.push_back(a);
    }
    std::stable_sort(out.actions.begin(), out.actions.end(),
                     [](const ScriptAction& x, const ScriptAction& y) { return x.at < y.at; });
    return out;
}

Script loadScript(const std::string& path) {
    std::optional<std::string> text = readTextFile(path);
    if (!text) {
        Script s;
        s.error = path + ": cannot be read";
        return s;
    }
    return parseScript(*text, path);
}

bool loadRunScript(const std::string& path, Script& script, std::ostream& err) {
    if (path.empty())
        return true;
    script = loadScript(path);
    if (script.error.empty())
        return true;
    err << script.error << "\n";
    return false;
}

void ScriptPlayer::beforeFrame(World& world) {
    double now = world.time().time + 1e-9;
    // Releases of taps and holds first, so a new press of the same key counts.
    for (auto it = releases_.begin(); it != releases_.end();) {
        if (it->at <= now) {
            world.input().releaseKey(it->key);
            it = releases_.erase(it);
        } else {
            ++it;
        }
    }
    while (next_ < script_.actions.size() && script_.actions[next_].at <= now)
        run(world, script_.actions[next_++]);
}

static GameObject* findTarget(World& world, const std::string& path) {
    if (GameObject* g = world.find(path))
        return g;
    world.log().warn("script: no switched-on object \"" + path + "\"");
    return nullptr;
}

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
        releases_.push_back({a.at + 1e-6, a.target}); // released before the next frame
        break;
    case ScriptAction::Kind::Hold:
        in.pressKey(a.target);
        releases_.push_back({a.at + a.duration, a.target});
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
    case ScriptAction::Kind::Quit:
        quit_ = true;
        break;
    }
}

} // namespace tg
