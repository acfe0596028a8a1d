// Field values in scene-file notation, and the trace of objects coming and going.
#include "app/scene_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fnmatch.h>
#include <vector>

#include "platform/core/field_codec.h"
#include "platform/core/world.h"
#include "platform/physics/vehicle_controller.h"

namespace tg {

namespace {

// NaN is spelled out here because printf may put a sign before it.
std::string number(double v) {
    if (std::isnan(v))
        return "nan";
    if (std::isinf(v))
        return v > 0 ? "inf" : "-inf";
    char buf[32];
    // The float 0.1 widened to double is 0.100000001490116; seven digits bring back 0.1.
    std::snprintf(buf, sizeof buf, "%.7g", v); // floats carry about seven digits
    return buf;
}

// A scene file's notation, on one line: [1, 2, 3], {"a": 1}; references as the target's path.
std::string notation(const Json& j) {
    // An object whose single key is "ref" with a string value prints as that string, quotes
    // included: {"ref": "A/B"} becomes "A/B".
    if (j.is_object() && j.size() == 1 && j.contains("ref") && j["ref"].is_string())
        return j["ref"].dump();
    // Only floating-point numbers are shortened; integers fall through to dump() and keep all
    // their digits.
    if (j.is_number_float())
        return number(j.get<double>());
    if (j.is_array()) {
        std::string out = "[";
        for (size_t i = 0; i < j.size(); ++i)
            out += (i ? ", " : "") + notation(j[i]);
        return out + "]";
    }
    if (j.is_object()) {
        std::string out = "{";
        bool first = true;
        for (auto it = j.begin(); it != j.end(); ++it, first = false)
            out += (first ? "" : ", ") + Json(it.key()).dump() + ": " + notation(*it);
        return out + "}";
    }
    return j.dump();
}

std::string vec(Vec3 v) {
    return "[" + number(v.x) + ", " + number(v.y) + ", " + number(v.z) + "]";
}

// Null is accepted: both casts then give null and the path is empty, as it is for a component
// without an object.
std::string pathOf(const Object* o) {
    if (auto* g = dynamic_cast<const GameObject*>(o))
        return g->path();
    if (auto* c = dynamic_cast<const Component*>(o))
        return c->gameObject() ? c->gameObject()->path() : "";
    return "";
}

// With several components of one type the first is taken, so the others cannot be reached by name.
Component* componentNamed(GameObject& g, const std::string& type) {
    for (auto& c : g.components())
        if (c->typeName() == type)
            return c.get();
    return nullptr;
}

// Values a behaviour works with that no scene file sets.
bool readout(Component& c, const std::string& field, std::string& value) {
    // describe asks here before it looks at the registered fields, so these names win over a field
    // of the same name.
    if (field == "enabled") {
        value = c.enabled() ? "true" : "false";
        return true;
    }
    if (auto* v = dynamic_cast<VehicleController*>(&c); v && field == "speed") {
        value = number(v->currentSpeed());
        return true;
    }
    return false;
}

} // namespace

// Objects sharing a path are told apart only by their order in the world: the first one not
// destroyed is returned.
GameObject* findByPath(World& world, const std::string& path) {
    for (auto& g : world.objects())
        if (!g->destroyed() && g->path() == path)
            return g.get();
    return nullptr;
}

// Always gives back one line to print; a missing object, component or field is told in that line.
// An empty `what` asks for a summary, "position" for the position, and anything else has to be
// COMPONENT.FIELD.
std::string describe(World& world, const std::string& path, const std::string& what) {
    std::string head = what.empty() ? path : path + " " + what;
    GameObject* g = findByPath(world, path);
    if (!g)
        return head + ": no such object";
    if (what == "position")
        return head + ": " + vec(g->transform().position());
    if (what.empty()) {
        std::string out = head + ": " + (g->activeSelf() ? "on" : "off") + ", position " +
                          vec(g->transform().position()) + ", components";
        bool first = true;
        for (auto& c : g->components()) {
            out += (first ? " " : ", ") + c->typeName() + (c->enabled() ? "" : " (off)");
            first = false;
        }
        return out;
    }
    // The first dot splits the request: "GPS.points" gives type "GPS" and field "points". Later
    // dots stay in the field name.
    size_t dot = what.find('.');
    if (dot == std::string::npos)
        return head + ": expected COMPONENT.FIELD or position";
    std::string type = what.substr(0, dot), field = what.substr(dot + 1);
    Component* c = componentNamed(*g, type);
    if (!c)
        return head + ": no component " + type;
    std::string value;
    if (readout(*c, field, value))
        return head + ": " + value;
    // A component may have no type record; it is then reported as lacking the field.
    const FieldInfo* f = c->type() ? c->type()->field(field) : nullptr;
    if (!f)
        return head + ": " + type + " has no field " + field;
    WriteContext ctx{world.registry(), pathOf};
    return head + ": " + notation(writeField(*f, static_cast<const Object*>(c), ctx));
}

ActiveTrace::ActiveTrace(std::string pattern, std::function<void(const std::string&)> out)
    : pattern_(std::move(pattern)), out_(std::move(out)) {}

bool ActiveTrace::matches(const std::string& path) const {
    return pattern_ == "active" || fnmatch(pattern_.c_str(), path.c_str(), 0) == 0;
}

// Compares the world with what the previous call saw: all known objects are marked gone, those
// still present are marked alive again, and the rest are reported as destroyed. The first call
// therefore reports every matching object as created, and one switched off and on again between
// two calls gives no line.
void ActiveTrace::endFrame(World& world) {
    for (auto& [key, s] : seen_)
        s.alive = false;
    std::vector<std::string> lines;
    std::vector<Seen> gone;
    for (const std::shared_ptr<GameObject>& g : world.objects()) {
        if (g->destroyed())
            continue;
        auto it = seen_.find(g.get());
        // The table is keyed by address, which can be reused. The weak reference tells whether the
        // entry still belongs to this object; if not, the old entry is retired and the object is
        // treated as new.
        if (it != seen_.end() && it->second.object.lock() != g) {
            // The memory of a freed object came back as a new one.
            it->second.object.reset();
            gone.push_back(std::move(it->second));
            seen_.erase(it);
            it = seen_.end();
        }
        bool on = g->activeSelf();
        if (it == seen_.end()) {
            std::string path = g->path();
            // The running count records the order in which objects were first seen, for sorting
            // the destroyed ones below.
            seen_[g.get()] = {g, path, on, true, count_++};
            if (matches(path))
                lines.push_back(path + ": created " + (on ? "on" : "off"));
            continue;
        }
        Seen& s = it->second;
        s.alive = true;
        // Refreshed at every call because the path may change, and once the object is gone this
        // copy is all that can name it.
        s.path = g->path();
        if (s.on != on && matches(s.path))
            lines.push_back(s.path + ": " + (on ? "on" : "off"));
        s.on = on;
    }
    // Entries still unmarked belong to objects that left the world or were skipped above as
    // destroyed. erase() returns the next entry, so the loop must not advance again.
    for (auto it = seen_.begin(); it != seen_.end();) {
        if (it->second.alive) {
            ++it;
            continue;
        }
        gone.push_back(std::move(it->second));
        it = seen_.erase(it);
    }
    // The entries were gathered by address, which differs between runs; sorting by first sight
    // makes the output repeatable.
    std::sort(gone.begin(), gone.end(),
              [](const Seen& a, const Seen& b) { return a.order < b.order; });
    for (const Seen& s : gone)
        if (matches(s.path))
            lines.push_back(s.path + ": destroyed");
    // Sent only after all the bookkeeping, so the callback runs while neither the world's objects
    // nor the table is being walked. Destroyed lines come after the others.
    for (const std::string& l : lines)
        out_(l);
}

} // namespace tg
