// Reads scene files in two passes: create every object, then read fields and references.
#include "platform/scene/scene_loader.h"

#include <cstdio>
#include <optional>
#include <unordered_map>

#include "platform/core/files.h"
#include "platform/core/json_text.h"
#include "platform/core/world.h"

namespace tg {

namespace {

// Turns a scene's JSON into game objects and writes components back as JSON. A Builder makes the
// objects and components of both lists, links parents, reads component fields and runs the types'
// checks, in that order, since each step looks up what the earlier ones made through one shared id
// map. A fault that stops the load travels as a thrown Failure and leaves the result with an error
// and no objects; a milder one is kept and becomes a warning. Reading and writing both go through
// the registry's type and field descriptions.
struct Failure {
    std::string object, field, message;
};

// "file: object "id", field "T.f": message", the one form of every scene fault.
std::string faultLine(const std::string& file, const Failure& f) {
    // With file "a.json", object "truck" and field "Light.range" this gives: a.json: object
    // "truck", field "Light.range": message.
    std::string out = file + ": ";
    if (!f.object.empty())
        out += "object \"" + f.object + "\"";
    if (!f.field.empty())
        out += (f.object.empty() ? "" : ", ") + std::string("field \"") + f.field + "\"";
    // With neither object nor field the colon after the file name is enough, so no second one is
    // added.
    return out + (f.object.empty() && f.field.empty() ? "" : ": ") + f.message;
}

// %g keeps warnings short: 0.5 prints as "0.5", where std::to_string would give "0.500000".
std::string number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

// Good for one build: the id, parent and depth maps and the list of mended faults fill up as it
// runs and are not cleared, which is why buildScene makes a new one per call.
class Builder {
public:
    Builder(World& world, const std::string& file) : world_(world), file_(file) {}

    BuiltScene build(const Json& doc) {
        BuiltScene out;
        try {
            if (!doc.is_object())
                fail("", "", "the file must hold a JSON object");
            for (auto it = doc.begin(); it != doc.end(); ++it)
                if (it.key() != "objects" && it.key() != "templates")
                    fail("", "", "unknown top-level key \"" + it.key() + "\"");
            // A named constant, so both branches of the choices below are lvalues of one type: the
            // references bind to the document's lists without copying them, and a missing key
            // counts as an empty list.
            const Json empty = Json::array();
            const Json& objects = doc.contains("objects") ? doc["objects"] : empty;
            const Json& templates = doc.contains("templates") ? doc["templates"] : empty;
            if (!objects.is_array())
                fail("", "objects", "expected a list of objects");
            if (!templates.is_array())
                fail("", "templates", "expected a list of objects");
            // Both lists are created before anything is linked or read, so a parent or a reference
            // may name an object further down the file or in the other list.
            createAll(objects, out.objects);
            createAll(templates, out.templates);
            linkParents(objects);
            linkParents(templates);
            readFields(objects);
            readFields(templates);
            // Checks wait until the fields of both lists are read, as a rule may look at another
            // object's values.
            checkAll(objects);
            checkAll(templates);
        } catch (const Json::exception& e) {
            // Every value is checked before use; this only keeps a slip from ending the game.
            out = {};
            out.error = file_ + ": " + e.what();
        } catch (const Failure& f) {
            // Drops the lists filled so far, so the caller gets the error and no half-built scene.
            out = {};
            out.error = faultLine(file_, f);
            return out;
        }
        for (const Failure& w : mended_)
            out.warnings.push_back(faultLine(file_, w));
        return out;
    }

private:
    [[noreturn]] static void fail(const std::string& object, const std::string& field,
                                  const std::string& msg) {
        // Failure has no base class, so the handlers for SceneError and Json::exception on the way
        // up do not catch it and it reaches build().
        throw Failure{object, field, msg};
    }

    static std::string idOf(const Json& o, size_t index) {
        // An object without a string id is named by its place, "#2" for the third in its list, so
        // that the fault can still point at it. createAll refuses such objects, so later passes
        // get real ids here.
        if (o.is_object() && o.contains("id") && o["id"].is_string())
            return o["id"].get<std::string>();
        return "#" + std::to_string(index);
    }

    // Makes each object with its own values and its components, whose fields stay at their
    // defaults until readFields. Parents are checked later too, as the named object may not exist
    // yet.
    void createAll(const Json& list, std::vector<std::shared_ptr<GameObject>>& out) {
        static const char* known[] = {"id",       "name",     "tag",   "layer",  "active",
                                      "position", "rotation", "scale", "parent", "components"};
        for (size_t i = 0; i < list.size(); ++i) {
            const Json& o = list[i];
            std::string id = idOf(o, i);
            if (!o.is_object())
                fail(id, "", "expected an object");
            if (!o.contains("id") || !o["id"].is_string() || o["id"].get<std::string>().empty())
                fail(id, "id", "every object needs a string id");
            // byId_ spans both lists, so a template may not reuse an object's id either.
            if (byId_.count(id))
                fail(id, "id", "the id is used twice");
            // A misspelt key stops the load instead of being silently ignored.
            for (auto it = o.begin(); it != o.end(); ++it)
                if (std::find(std::begin(known), std::end(known), it.key()) == std::end(known))
                    fail(id, it.key(), "unknown key of an object");

            auto g = std::make_shared<GameObject>(world_, id);
            ReadContext ctx = context(id);
            read(o, "name", id,
                 [&](const Json& j) { FieldTraits<std::string>::read(j, g->name, ctx); });
            read(o, "tag", id,
                 [&](const Json& j) { FieldTraits<std::string>::read(j, g->tag, ctx); });
            read(o, "layer", id, [&](const Json& j) { FieldTraits<int>::read(j, g->layer, ctx); });
            read(o, "active", id, [&](const Json& j) {
                bool on;
                FieldTraits<bool>::read(j, on, ctx);
                g->setActive(on);
            });
            Transform& t = g->transform();
            read(o, "position", id, [&](const Json& j) {
                Vec3 p;
                FieldTraits<Vec3>::read(j, p, ctx);
                t.setLocalPosition(p);
            });
            read(o, "rotation", id, [&](const Json& j) {
                Quat q;
                FieldTraits<Quat>::read(j, q, ctx);
                t.setLocalRotation(q);
            });
            read(o, "scale", id, [&](const Json& j) {
                Vec3 s;
                FieldTraits<Vec3>::read(j, s, ctx);
                t.setLocalScale(s);
            });
            if (o.contains("components")) {
                const Json& comps = o["components"];
                if (!comps.is_array())
                    fail(id, "components", "expected a list of components");
                for (size_t k = 0; k < comps.size(); ++k) {
                    const Json& c = comps[k];
                    std::string where = "components[" + std::to_string(k) + "]";
                    if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                        fail(id, where, "a component needs a \"type\"");
                    std::string type = c["type"].get<std::string>();
                    if (type == "Transform")
                        fail(id, where, "the placement is given by position, rotation and scale");
                    const TypeInfo* info = world_.registry().find(type);
                    // A registered type with no create function is refused just like an unknown
                    // name.
                    if (!info || !info->create)
                        fail(id, where, "unknown component type \"" + type + "\"");
                    // Components are added in file order; fileComponent relies on that to match
                    // entry k of the list to its component.
                    g->addComponent(type);
                }
            }
            // A plain pointer: the shared pointer in the result list is what keeps the object
            // alive during the build.
            byId_[id] = g.get();
            out.push_back(g);
        }
    }

    // Every link is checked for loops in one walk over the chains, so a deep chain costs
    // no more than a wide scene.
    void linkParents(const Json& list) {
        // Links are gathered first and applied at the end, once the whole list has passed the loop
        // and depth checks.
        std::vector<std::pair<GameObject*, GameObject*>> links; // child, parent
        for (size_t i = 0; i < list.size(); ++i) {
            const Json& o = list[i];
            if (!o.contains("parent"))
                continue;
            std::string id = idOf(o, i);
            if (!o["parent"].is_string())
                fail(id, "parent", "expected the id of another object");
            auto it = byId_.find(o["parent"].get<std::string>());
            if (it == byId_.end())
                fail(id, "parent",
                     "no object has the id \"" + o["parent"].get<std::string>() + "\"");
            GameObject* g = byId_.at(id);
            // Stays filled between the two calls, so a template's chain can be followed up through
            // objects linked earlier.
            parentOf_[g] = it->second;
            links.emplace_back(g, it->second);
        }
        // 1: on the chain being walked; 2: known to reach a root.
        std::unordered_map<const GameObject*, int> state;
        std::vector<GameObject*> chain;
        for (auto& [child, parent] : links) {
            chain.clear();
            GameObject* g = child;
            // Climbs until it passes a root (g is null) or meets an object already seen. Objects
            // settled by an earlier link are not walked again, which keeps the total work in step
            // with the number of objects.
            while (g && !state.count(g)) {
                state[g] = 1;
                chain.push_back(g);
                auto up = parentOf_.find(g);
                g = up == parentOf_.end() ? nullptr : up->second;
            }
            // State 1 means the climb came back to its own chain: with a under b and b under a, it
            // goes a, b, a. An object that names itself as parent is caught the same way.
            if (g && state[g] == 1)
                fail(idFor(g), "parent", "an object cannot be its own ancestor");
            // Depths from the top of the walked chain down; g is a root or of known depth.
            int d = g ? depthOf(g) : -1;
            // The chain was gathered from the child upwards, so it is read backwards. For c under
            // b under a, d starts at -1 and a gets 0, b 1, c 2; if the climb stopped at an object
            // of depth 4, the first below it gets 5.
            for (auto c = chain.rbegin(); c != chain.rend(); ++c) {
                state[*c] = 2;
                depth_[*c] = ++d;
                if (d > kMaxDepth)
                    fail(idFor(*c), "parent",
                         "more than " + std::to_string(kMaxDepth) + " levels below its root");
            }
        }
        for (auto& [child, parent] : links)
            child->transform().linkUnder(&parent->transform());
    }

    int depthOf(const GameObject* g) const {
        auto it = depth_.find(g);
        return it == depth_.end() ? 0 : it->second;
    }

    // A search through the whole map, used just to word a fault.
    std::string idFor(const GameObject* g) const {
        for (auto& [id, o] : byId_)
            if (o == g)
                return id;
        return "";
    }

    // Fills in the components made by createAll. Index k in the file's list and fileComponent(k)
    // must mean the same component, or values would go to the wrong one.
    void readFields(const Json& list) {
        for (size_t i = 0; i < list.size(); ++i) {
            const Json& o = list[i];
            if (!o.contains("components"))
                continue;
            std::string id = idOf(o, i);
            GameObject* g = byId_.at(id);
            ReadContext ctx = context(id);
            const Json& comps = o["components"];
            for (size_t k = 0; k < comps.size(); ++k) {
                Component* comp = fileComponent(*g, k);
                if (!comp)
                    fail(id, "components", "the object lost a component while loading");
                const TypeInfo& info = *comp->type();
                for (auto it = comps[k].begin(); it != comps[k].end(); ++it) {
                    // Already used by createAll to pick the component; it is not a field.
                    if (it.key() == "type")
                        continue;
                    std::string field = info.name + "." + it.key();
                    const FieldInfo* f = info.field(it.key());
                    if (!f)
                        fail(id, field, "unknown field of " + info.name);
                    try {
                        readField(*f, static_cast<Object*>(comp), it.value(), ctx);
                    } catch (const SceneError& e) {
                        // e.where is joined on as it stands, so it has to bring its own separator;
                        // the where of a SceneFault gets its dot in checkAll.
                        fail(id, field + e.where, e.what());
                    } catch (const Json::exception& e) {
                        fail(id, field, e.what());
                    }
                    // Out of range is a fault the game mends (clamps) and the checker refuses.
                    if (std::optional<float> was = f->clampToRange(static_cast<Object*>(comp))) {
                        // The field already holds the clamped value and was is the one from the
                        // file. With a range of 0 to 10, 12 is not below 0, so it is reported as
                        // used as 10; -3 is reported as used as 0.
                        float now = *was >= f->range->min ? f->range->max : f->range->min;
                        mended_.push_back({id, field,
                                           number(*was) + " is outside " + number(f->range->min) +
                                               " to " + number(f->range->max) + "; used as " +
                                               number(now)});
                    }
                }
            }
        }
    }

    // Rules that need the whole scene read first (links between objects): faults the game loads
    // past, like a value out of its range.
    void checkAll(const Json& list) {
        for (size_t i = 0; i < list.size(); ++i) {
            std::string id = idOf(list[i], i);
            // Goes over all the object's components, not just those the file lists.
            for (auto& c : byId_.at(id)->components()) {
                const TypeInfo* info = c->type();
                if (!info || !info->check)
                    continue;
                for (SceneFault& f : info->check(*c))
                    mended_.push_back({id, info->name + (f.where.empty() ? "" : "." + f.where),
                                       std::move(f.what)});
            }
        }
    }

    // A missing key leaves the object's default untouched, as f is not run. A SceneError from f
    // carries no object id, so it is turned into a Failure that names the object and key.
    template <class F> void read(const Json& o, const char* key, const std::string& id, F f) {
        if (!o.contains(key))
            return;
        try {
            f(o[key]);
        } catch (const SceneError& e) {
            fail(id, key + e.where, e.what());
        }
    }

    ReadContext context(const std::string&) {
        // The lookup captures this Builder, so a context must not outlive it. An unknown id throws
        // SceneError, which the caller turns into a fault with the object and field added.
        return ReadContext{world_.registry(),
                           [this](const std::string& ref) -> Object* {
                               auto it = byId_.find(ref);
                               if (it == byId_.end())
                                   throw SceneError("no object has the id \"" + ref + "\"");
                               return it->second;
                           },
                           &world_};
    }

    World& world_;
    std::string file_;
    std::unordered_map<std::string, GameObject*> byId_;
    std::unordered_map<const GameObject*, GameObject*> parentOf_; // links of every list so far
    std::vector<Failure> mended_;                                 // faults the game loads past
    std::unordered_map<const GameObject*, int> depth_;            // 0 for a root
    // The engine walks a hierarchy by recursion (switching on, destroying, placing), so
    // a scene may not nest objects deeper than the stack allows with room to spare.
    static constexpr int kMaxDepth = 1000;
};

} // namespace

BuiltScene buildScene(World& world, const Json& doc, const std::string& file) {
    return Builder(world, file).build(doc);
}

// Needs no World, so a file's text and syntax can be checked without building anything. The
// document is usable when error is empty.
ParsedScene readSceneFile(const std::string& path) {
    ParsedScene out;
    std::optional<std::string> text = readTextFile(path);
    if (!text) {
        out.error = path + ": cannot be read";
        return out;
    }
    if (std::string why = parseJson(*text, out.doc); !why.empty())
        out.error = path + ": " + why;
    return out;
}

BuiltScene buildSceneFile(World& world, const std::string& path) {
    ParsedScene parsed = readSceneFile(path);
    // A file that cannot be read or parsed returns here, before the world is touched.
    if (!parsed.error.empty()) {
        BuiltScene out;
        out.error = parsed.error;
        return out;
    }
    return buildScene(world, parsed.doc, path);
}

Component* fileComponent(const GameObject& object, size_t k) {
    const auto& all = object.components();
    // Skips component 0, which the file does not list: its entry 0 is component 1. An object with
    // one component gives null for every k.
    return k + 1 < all.size() ? all[k + 1].get() : nullptr;
}

Json writeComponentFields(const Registry& registry, const Object& component,
                          const std::function<std::string(const Object*)>& idOf) {
    // The cast is unchecked, so the object passed in must really be a Component.
    auto& c = static_cast<const Component&>(component);
    WriteContext ctx{registry, idOf};
    Json out{{"type", c.typeName()}};
    // Writes each field the type describes, beside the "type" key that createAll needs to make the
    // component again.
    for (const FieldInfo& f : c.type()->fields)
        out[f.name] = writeField(f, static_cast<const Object*>(&c), ctx);
    return out;
}

} // namespace tg
