// Packs authored road points into the GPS objects of a scene file.
#include "app/pack_gps_command.h"

#include <cstdio>
#include <fstream>
#include <ostream>

#include "app/game_types.h"
#include "navigation/gps.h"
#include "platform/core/files.h"
#include "platform/core/json_text.h"
#include "platform/engine/engine.h"
#include "platform/scene/scene_loader.h"

namespace tg {

namespace {

using OrderedJson = nlohmann::ordered_json;

// Counts the indent and the value, not a key in front of it or a comma after it.
constexpr size_t kLineWidth = 100;

// One line, spaced as the hand-written scenes are: {"a": [1, 2]}.
std::string flat(const OrderedJson& j) {
    if (!j.is_structured())
        return j.dump();
    std::string out = j.is_object() ? "{" : "[";
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it != j.begin())
            out += ", ";
        // Dumping the key as a JSON string adds the quotes and escapes it needs.
        if (j.is_object())
            out += OrderedJson(it.key()).dump() + ": ";
        out += flat(*it);
    }
    return out + (j.is_object() ? "}" : "]");
}

// Short lists and objects stay on one line, longer ones get a line an entry.
void writeJson(std::ostream& out, const OrderedJson& j, int indent) {
    std::string line = flat(j);
    // Scalars cannot be split and empty containers stay as [] or {}. Otherwise the width decides:
    // at indent 4 a value of 96 characters stays on its line, and one of 97 is broken up, each
    // entry then being judged again two columns further in.
    if (!j.is_structured() || j.empty() || line.size() + indent <= kLineWidth) {
        out << line;
        return;
    }
    std::string pad(indent + 2, ' ');
    bool isObject = j.is_object();
    out << (isObject ? "{\n" : "[\n");
    for (auto it = j.begin(); it != j.end(); ++it) {
        // The comma goes before every entry but the first, so none is left after the last.
        out << (it == j.begin() ? "" : ",\n") << pad;
        if (isObject)
            out << OrderedJson(it.key()).dump() << ": ";
        writeJson(out, *it, indent + 2);
    }
    out << "\n" << std::string(indent, ' ') << (isObject ? "}" : "]");
}

// The stored points with their fields in the order the record declares them.
OrderedJson inFieldOrder(const Json& points, const TypeInfo& point) {
    OrderedJson out = OrderedJson::array();
    for (const Json& p : points) {
        OrderedJson o = OrderedJson::object();
        // Going through text carries the value from one JSON type to the other. at() throws if a
        // point lacks a declared field, so the writer of the points has to supply them all.
        for (const FieldInfo& f : point.fields)
            o[f.name] = OrderedJson::parse(p.at(f.name).dump());
        out.push_back(std::move(o));
    }
    return out;
}

// Whole or not at all: a new file is moved over the old one.
bool writeFileAtomically(const std::string& path, const OrderedJson& doc) {
    // Beside the target, so that the rename stays within one file system and can replace the old
    // file in one step.
    std::string temp = path + ".packing";
    {
        // The enclosing block closes the stream before the rename.
        std::ofstream out(temp, std::ios::trunc);
        writeJson(out, doc, 0);
        out << "\n";
        // Flushing brings out a failed write, such as a full disk, while the old file is still in
        // place.
        if (!out.flush())
            return false;
    }
    return std::rename(temp.c_str(), path.c_str()) == 0;
}

// Takes any JSON value: a component that is not an object, or has no type, is simply not a GPS.
bool isGps(const Json& component) {
    if (!component.is_object())
        return false;
    auto type = component.find("type");
    return type != component.end() && *type == "GPS";
}

} // namespace

// The text is parsed into two documents. `doc` is stripped and loaded to compute the graphs;
// `written` keeps the author's key order, has only its points replaced, and is what goes back to
// disk.
int packGpsScene(const Registry& registry, const std::string& sceneFile, std::ostream& err) {
    std::optional<std::string> text = readTextFile(sceneFile);
    if (!text) {
        err << sceneFile << ": cannot be read\n";
        return 2;
    }
    Json doc;
    OrderedJson written;
    std::string why = parseJson(*text, doc);
    if (why.empty())
        why = parseJson(*text, written);
    if (!why.empty()) {
        err << sceneFile << ": " << why << "\n";
        return 2;
    }

    // The stored graphs are about to be rebuilt: stale links in them must not stop the load.
    const char* lists[] = {"objects", "templates"};
    // Only `doc` is stripped. Its shape has not been checked yet, so every level is tested before
    // it is entered, and anything malformed is left for buildScene to report.
    for (const char* list : lists)
        if (doc.contains(list) && doc[list].is_array())
            for (Json& o : doc[list])
                if (o.is_object() && o.contains("components") && o["components"].is_array())
                    for (Json& c : o["components"])
                        if (isGps(c))
                            c.erase("points");

    // The scene is built in a world of its own, needed only to work out the points and dropped on
    // return.
    World scratch(registry);
    scratch.log().setEcho(false);
    BuiltScene built = buildScene(scratch, doc, sceneFile);
    if (!built.ok()) {
        err << built.error << "\n";
        return 2;
    }

    int packed = 0;
    // This relies on the built lists having the same order as the file's lists: entry i of one is
    // entry i of the other, and k counts components as the file lists them.
    for (const char* list : lists) {
        const auto& objects = std::string(list) == "objects" ? built.objects : built.templates;
        for (size_t i = 0; i < objects.size(); ++i) {
            const Json& o = doc[list][i];
            if (!o.contains("components"))
                continue;
            for (size_t k = 0; k < o["components"].size(); ++k) {
                if (!isGps(o["components"][k]))
                    continue;
                auto* gps = dynamic_cast<GPS*>(fileComponent(*objects[i], k));
                if (!gps) {
                    err << sceneFile << ": object \"" << o["id"].get<std::string>()
                        << "\": component " << k << " did not load as a GPS\n";
                    return 2;
                }
                // All faults of this GPS are printed before giving up, but later GPS objects are
                // not looked at.
                if (std::vector<SceneFault> faults = gps->LoadGPSData(); !faults.empty()) {
                    for (const SceneFault& f : faults)
                        err << sceneFile << ": object \"" << o["id"].get<std::string>()
                            << "\": " << f.what << "\n";
                    return 2;
                }
                // Only `points` is taken from the result; the callback gives every referenced
                // object an empty name.
                Json fields = writeComponentFields(registry, *gps,
                                                   [](const Object*) { return std::string(); });
                // The indices fit `written` because both documents come from the same text.
                // Existing points are replaced where they stand; a component without any gets them
                // as its last key. The registry must know Point, as the result of the lookup is
                // used directly.
                written[list][i]["components"][k]["points"] =
                    inFieldOrder(fields["points"], *registry.find(typeid(Point)));
                ++packed;
            }
        }
    }
    // Having nothing to pack is an error, so that naming the wrong scene does not pass for
    // success.
    if (packed == 0) {
        err << sceneFile << ": no GPS object to pack\n";
        return 2;
    }
    // Written once, after every GPS has been packed, so a failure in a later object cannot leave
    // the file half updated.
    if (!writeFileAtomically(sceneFile, written)) {
        err << sceneFile << ": cannot be written\n";
        return 2;
    }
    return 0;
}

// Both sets of types must be registered before the call, which builds the scene from them at once.
int packGps(const std::string& sceneFile, std::ostream& err) {
    Registry registry;
    registerEngineTypes(registry);
    registerGameTypes(registry);
    return packGpsScene(registry, sceneFile, err);
}

} // namespace tg
