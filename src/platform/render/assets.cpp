// Loading assets from the assets folder, and the scene fields that name them.
#include "platform/render/assets.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/field_codec.h"
#include "platform/core/files.h"
#include "platform/core/json_text.h"
#include "platform/core/world.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace tg {

// Asset fields are read by name through the world's assets (defined at the end).
template <> struct FieldTraits<std::shared_ptr<Material>> {
    // JSON null reads as a null pointer, a string as a name to look up and an object as a material
    // of its own. A name that is not found throws here, whereas Assets::material() itself answers
    // null.
    static void read(const Json& j, std::shared_ptr<Material>& v, ReadContext& ctx);
    static Json write(const std::shared_ptr<Material>& v, const WriteContext&);
};
template <> struct FieldTraits<std::shared_ptr<Texture>> {
    static void read(const Json& j, std::shared_ptr<Texture>& v, ReadContext& ctx);
    static Json write(const std::shared_ptr<Texture>& v, const WriteContext&);
};
template <> struct FieldTraits<std::shared_ptr<Mesh>> {
    static void read(const Json& j, std::shared_ptr<Mesh>& v, ReadContext& ctx);
    static Json write(const std::shared_ptr<Mesh>& v, const WriteContext&);
};

namespace {

// A file that cannot be opened gives nullopt, so the caller can try another name. An empty file
// gives an empty vector, which still counts as found and goes on to the picture decoder.
std::optional<std::vector<uint8_t>> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// A file that cannot be read comes back as JSON null, which callers take as "no such asset", so a
// file holding just the word null counts as missing too. Text that does not parse throws with the
// path in front of the parser's message.
Json readJsonAsset(const std::string& path) {
    std::optional<std::string> text = readTextFile(path);
    if (!text)
        return nullptr;
    Json doc;
    if (std::string why = parseJson(*text, doc); !why.empty())
        throw SceneError(path + ": " + why);
    return doc;
}

// The world's assets; a bare world (the scene checker) makes do with stand-ins.
Assets& assetsOf(ReadContext& ctx, std::unique_ptr<Assets>& standIns) {
    // The reference may point into the caller's `standIns`, so that pointer has to live as long as
    // the Assets is used. What the lookup returns is a shared_ptr and outlives it.
    if (Assets* a = ctx.world ? ctx.world->service<Assets>() : nullptr)
        return *a;
    standIns = std::make_unique<Assets>("", true);
    return *standIns;
}

// An absent key leaves `out` alone, so the value set by the caller beforehand is the default. A
// failure gets the key put in front of its place: an error in a part's "position" with no place of
// its own leaves here as ".position", and loadModel turns that into "parts[2].position" for the
// third part.
template <class T> void readKey(const Json& j, const char* key, T& out, ReadContext& ctx) {
    if (!j.contains(key))
        return;
    try {
        FieldTraits<T>::read(j[key], out, ctx);
    } catch (const SceneError& e) {
        throw SceneError(e.what(), std::string(".") + key + e.where);
    }
}

} // namespace

Assets::Assets(std::string dir, bool standIns) : dir_(std::move(dir)), standIns_(standIns) {}
Assets::~Assets() = default;

// Looks in the cache, then for the built-in "white", then for a file. The cache is asked whether
// the name is present, not whether it holds a texture: a missing name is remembered as null, and
// the disk is not searched again for it.
std::shared_ptr<Texture> Assets::texture(const std::string& name) {
    if (auto it = textures_.find(name); it != textures_.end())
        return it->second;
    std::shared_ptr<Texture> t;
    if (name == "white")
        t = std::make_shared<Texture>(4, 4);
    // The order of the extensions decides when several files share a name: a .png hides a .jpg.
    // The test at the top of the loop ends the search after the first hit, and skips it for
    // "white" or an empty folder name.
    for (const char* ext : {".png", ".jpg", ".jpeg"}) {
        if (t || dir_.empty())
            break;
        std::string path = dir_ + "/textures/" + name + ext;
        std::optional<std::vector<uint8_t>> bytes = readBytes(path);
        if (!bytes)
            continue;
        t = std::make_shared<Texture>();
        // The throw comes before the cache is filled, so a later request for this name reads the
        // file again.
        if (!t->loadImage(*bytes))
            throw SceneError(path + ": not a PNG or JPEG picture");
    }
    if (!t && standIns_)
        t = std::make_shared<Texture>(4, 4);
    if (t)
        t->name = name;
    return textures_[name] = t;
}

// "Default" is answered without looking at the disk, so a Default.json in the folder is not read.
// Other names come from their file through makeMaterial(), and the result is cached, null
// included; a broken file throws before that and is not cached.
std::shared_ptr<Material> Assets::material(const std::string& name) {
    if (auto it = materials_.find(name); it != materials_.end())
        return it->second;
    std::shared_ptr<Material> m;
    if (name == "Default") {
        m = std::make_shared<Material>();
        m->name = name;
    } else if (!dir_.empty()) {
        std::string path = dir_ + "/materials/" + name + ".json";
        Json j = readJsonAsset(path);
        if (!j.is_null()) {
            try {
                m = makeMaterial(j, name);
            } catch (const SceneError& e) {
                // The place inside the material file is folded into the message, because the
                // `where` of the new error is left for the scene field that named the material. An
                // unknown shader, for example, ends in "(at .shader)" after the file's path.
                throw SceneError(path + ": " + e.what() +
                                 (e.where.empty() ? "" : " (at " + e.where + ")"));
            } catch (const Json::exception& e) {
                throw SceneError(path + ": " + e.what());
            }
        }
    }
    if (!m && standIns_) {
        m = std::make_shared<Material>();
        m->name = name;
    }
    return materials_[name] = m;
}

// Builds a new material on each call and does not cache it; material() does that for the named
// ones. Its textures do go through texture() and are shared. `name` holds unless the JSON has a
// "name" of its own.
std::shared_ptr<Material> Assets::makeMaterial(const Json& j, const std::string& name) {
    if (!j.is_object())
        detail::expected("a material {\"shader\", \"color\", ...}", j);
    static const char* known[] = {
        "name",   "shader", "color",   "mainTexture", "mainTextureOffset", "mainTextureScale",
        "floats", "colors", "textures"};
    // A misspelt key would otherwise be skipped by readKey() and leave the default in place
    // without a word.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (std::find(std::begin(known), std::end(known), it.key()) == std::end(known))
            throw SceneError("unknown key of a material", "." + it.key());
    // The values are read with the scene's field readers, which want a context. There is no world
    // here and no object to refer to, so looking up an object id throws.
    Registry none;
    World* noWorld = nullptr;
    ReadContext ctx{none,
                    [](const std::string& id) -> Object* {
                        throw SceneError("a material cannot refer to the object \"" + id + "\"");
                    },
                    noWorld};
    auto m = std::make_shared<Material>();
    m->name = name;
    readKey(j, "name", m->name, ctx);
    readKey(j, "shader", m->shader, ctx);
    // Checked after the read and whether or not the key was there, so the material's preset shader
    // has to be a known one too.
    if (!Shader::find(m->shader))
        throw SceneError("unknown shader \"" + m->shader + "\"", ".shader");
    readKey(j, "color", m->color, ctx);
    readKey(j, "mainTextureOffset", m->mainTextureOffset, ctx);
    readKey(j, "mainTextureScale", m->mainTextureScale, ctx);
    // Turns the null that texture() gives for a missing name into an error at `where`. JSON null
    // is refused as well: a material without a texture leaves the key out.
    auto textureNamed = [&](const Json& t, const std::string& where) {
        if (!t.is_string())
            throw SceneError("expected a texture name", where);
        std::shared_ptr<Texture> tex = texture(t.get<std::string>());
        if (!tex)
            throw SceneError("no texture \"" + t.get<std::string>() + "\" in the assets folder",
                             where);
        return tex;
    };
    if (j.contains("mainTexture"))
        m->mainTexture = textureNamed(j["mainTexture"], ".mainTexture");
    // Calls `f` for each property of an optional object. An error that has no place gets the full
    // one, such as ".floats.x" for a bad number; one that has a place, as those from textureNamed
    // do, keeps it.
    auto eachOf = [&](const char* key, auto f) {
        if (!j.contains(key))
            return;
        if (!j[key].is_object())
            throw SceneError("expected an object of properties", std::string(".") + key);
        for (auto it = j[key].begin(); it != j[key].end(); ++it) {
            std::string where = std::string(".") + key + "." + it.key();
            try {
                f(it.key(), it.value(), where);
            } catch (const SceneError& e) {
                throw SceneError(e.what(), e.where.empty() ? where : e.where);
            }
        }
    };
    eachOf("floats", [&](const std::string& k, const Json& v, const std::string&) {
        m->setFloat(k, detail::readNumber(v));
    });
    eachOf("colors", [&](const std::string& k, const Json& v, const std::string&) {
        Color c;
        FieldTraits<Color>::read(v, c, ctx);
        m->setColor(k, c);
    });
    eachOf("textures", [&](const std::string& k, const Json& v, const std::string& where) {
        m->setTexture(k, textureNamed(v, where));
    });
    return m;
}

namespace {

// A model's coarse versions, one for each distance its parts allow: the version that may
// stray by E has every part at its coarsest version straying no farther than E, so small parts
// turn coarse nearer than big ones. Versions that save under a tenth of the triangles of the
// one before are left out.
template <class Parts> void linkCoarseVersions(Mesh& model, const Parts& parts) {
    // Each step of each part's coarse chain gives one budget, its error times the part's stretch.
    // Two parts with an error of 0.1, stretched 2 and 5 times, give budgets 0.2 and 0.5: at 0.2
    // just the first turns coarse, at 0.5 both do.
    std::vector<float> budgets;
    for (const auto& p : parts)
        for (const Mesh* at = p.part.get(); at->coarse(); at = at->coarse().get())
            budgets.push_back(at->coarseError() * p.stretch);
    std::sort(budgets.begin(), budgets.end());
    budgets.erase(std::unique(budgets.begin(), budgets.end()), budgets.end());
    std::vector<std::shared_ptr<Mesh>> levels;
    std::vector<float> errors;
    for (float budget : budgets) {
        auto level = std::make_shared<Mesh>();
        level->name = model.name;
        for (const auto& p : parts) {
            const Mesh* at = p.part.get();
            // The walk stops at the first step over the budget. The product is the same one that
            // made the budgets, so the step a budget came from passes the test exactly.
            while (at->coarse() && at->coarseError() * p.stretch <= budget)
                at = at->coarse().get();
            level->append(*at, p.placement, p.slot);
        }
        // Compared with the last version kept, not the last one built, so small savings add up
        // over several budgets until they are worth a version. After one of 1000 triangles, 900 is
        // kept and 901 is not.
        const Mesh& finer = levels.empty() ? model : *levels.back();
        if (level->triangleCount() * 10 <= finer.triangleCount() * 9) {
            levels.push_back(std::move(level));
            errors.push_back(budget);
        }
    }
    Mesh* at = &model;
    for (size_t i = 0; i < levels.size(); ++i) {
        // The raw pointer is taken first because the next line moves levels[i] away. Each version
        // hangs on the one before it, the finest on the model itself.
        Mesh* next = levels[i].get();
        at->setCoarse(std::move(levels[i]), errors[i]);
        at = next;
    }
}

} // namespace

std::shared_ptr<Mesh> Assets::mesh(const std::string& name) {
    return loadModel(name, 0);
}

// Tries the cache, then the primitives, then a model file, so a primitive hides a model of the
// same name. The parts of a model are loaded by calling this again one level deeper, and thus come
// from the same cache.
std::shared_ptr<Mesh> Assets::loadModel(const std::string& name, int depth) {
    if (auto it = meshes_.find(name); it != meshes_.end())
        return it->second;
    std::shared_ptr<Mesh> m = Mesh::primitive(name);
    if (!m && !dir_.empty()) {
        std::string path = dir_ + "/models/" + name + ".json";
        Json j = readJsonAsset(path);
        if (!j.is_null()) {
            auto fail = [&](const std::string& msg, const std::string& where) {
                throw SceneError(path + ": " + msg + (where.empty() ? "" : " (at " + where + ")"));
            };
            // A model enters the cache when it is finished, so two models that contain each other
            // would recurse without end; this stops them at depth 9, counting the outermost as 0.
            // Primitives and cached models return before the test.
            if (depth > 8)
                fail("models nest too deep", "");
            if (!j.is_object() || !j.contains("parts") || !j["parts"].is_array())
                fail("a model needs a list of \"parts\"", "");
            for (auto it = j.begin(); it != j.end(); ++it)
                if (it.key() != "parts" && it.key() != "slots")
                    fail("unknown key of a model", it.key());
            m = std::make_shared<Mesh>();
            m->name = name;
            // Each part as placed, for the model's coarse versions.
            struct Placed {
                std::shared_ptr<Mesh> part;
                Mat4 placement;
                int slot;
                float stretch;
            };
            std::vector<Placed> placedParts;
            Registry none;
            ReadContext ctx{none, [](const std::string&) -> Object* { return nullptr; }, nullptr};
            for (size_t i = 0; i < j["parts"].size(); ++i) {
                const Json& p = j["parts"][i];
                std::string at = "parts[" + std::to_string(i) + "]";
                try {
                    if (!p.is_object() || !p.contains("mesh") || !p["mesh"].is_string())
                        throw SceneError("a part needs a \"mesh\" name");
                    for (auto it = p.begin(); it != p.end(); ++it)
                        if (std::string k = it.key(); k != "mesh" && k != "position" &&
                                                      k != "rotation" && k != "scale" &&
                                                      k != "slot")
                            throw SceneError("unknown key of a part", "." + k);
                    std::string partName = p["mesh"].get<std::string>();
                    // A model that names itself as a part is refused at once, as a missing mesh,
                    // without going round until the depth limit.
                    std::shared_ptr<Mesh> part =
                        partName == name ? nullptr : loadModel(partName, depth + 1);
                    if (!part)
                        throw SceneError("no mesh \"" + partName + "\"", ".mesh");
                    Vec3 pos{0}, scale{1};
                    Quat rot = identityQuat();
                    int slot = 0;
                    readKey(p, "position", pos, ctx);
                    readKey(p, "rotation", rot, ctx);
                    readKey(p, "scale", scale, ctx);
                    readKey(p, "slot", slot, ctx);
                    // Applied from right to left: scale, rotation, then position. With scale 2, no
                    // rotation and position (0, 0, 5), the point (1, 0, 0) lands on (2, 0, 5); the
                    // opposite order would scale the position too.
                    Mat4 placement = glm::translate(Mat4(1), pos) * glm::mat4_cast(rot) *
                                     glm::scale(Mat4(1), scale);
                    m->append(*part, placement, slot);
                    // A part's coarse error is in its own units and grows by at most its largest
                    // axis scale, whatever the rotation. The sign only mirrors, hence abs: scale
                    // (1, -3, 2) gives a stretch of 3.
                    placedParts.push_back(
                        {part, placement, slot,
                         std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)})});
                } catch (const SceneError& e) {
                    // An error inside a nested model passes through here once per level, so the
                    // message lists the files from the outermost to the one at fault.
                    fail(e.what(), at + e.where);
                } catch (const Json::exception& e) {
                    fail(e.what(), at);
                }
            }
            // Has to wait until all parts are appended, since the first coarse version is measured
            // against the whole model's triangle count. Nested models have been through this
            // already, so their chains are ready to be walked.
            linkCoarseVersions(*m, placedParts);
        }
    }
    if (!m && standIns_) {
        m = Mesh::box();
        m->name = name;
    }
    return meshes_[name] = m;
}

// ---- scene fields that name assets --------------------------------------------------

void FieldTraits<std::shared_ptr<Material>>::read(const Json& j, std::shared_ptr<Material>& v,
                                                  ReadContext& ctx) {
    std::unique_ptr<Assets> standIns;
    if (j.is_null()) {
        v = nullptr;
    } else if (j.is_string()) {
        std::string name = j.get<std::string>();
        if (!(v = assetsOf(ctx, standIns).material(name)))
            throw SceneError("no material \"" + name + "\" in the assets folder");
    } else if (j.is_object()) {
        // A material written in place belongs to this field alone: it is built anew and does not
        // enter the cache.
        v = assetsOf(ctx, standIns).makeMaterial(j, "Material");
    } else {
        detail::expected("a material name or {\"shader\", \"color\", ...}", j);
    }
}

Json FieldTraits<std::shared_ptr<Material>>::write(const std::shared_ptr<Material>& v,
                                                   const WriteContext&) {
    return v ? Json(v->name) : Json(nullptr);
}

void FieldTraits<std::shared_ptr<Texture>>::read(const Json& j, std::shared_ptr<Texture>& v,
                                                 ReadContext& ctx) {
    if (j.is_null()) {
        v = nullptr;
        return;
    }
    if (!j.is_string())
        detail::expected("a texture name", j);
    std::string name = j.get<std::string>();
    std::unique_ptr<Assets> standIns;
    if (!(v = assetsOf(ctx, standIns).texture(name)))
        throw SceneError("no texture \"" + name + "\" in the assets folder");
}

// texture() puts the requested name on what it returns, so the name written here finds the same
// texture when read back. Null is written as JSON null, which read() turns into null again.
Json FieldTraits<std::shared_ptr<Texture>>::write(const std::shared_ptr<Texture>& v,
                                                  const WriteContext&) {
    return v ? Json(v->name) : Json(nullptr);
}

void FieldTraits<std::shared_ptr<Mesh>>::read(const Json& j, std::shared_ptr<Mesh>& v,
                                              ReadContext& ctx) {
    if (j.is_null()) {
        v = nullptr;
        return;
    }
    if (!j.is_string())
        detail::expected("a mesh name (\"Box\", \"Cylinder\", a model)", j);
    std::string name = j.get<std::string>();
    std::unique_ptr<Assets> standIns;
    if (!(v = assetsOf(ctx, standIns).mesh(name)))
        throw SceneError("no mesh \"" + name + "\" (a primitive or a model of the assets folder)");
}

Json FieldTraits<std::shared_ptr<Mesh>>::write(const std::shared_ptr<Mesh>& v,
                                               const WriteContext&) {
    return v ? Json(v->name) : Json(nullptr);
}

// The tag's type picks the overload, which ties each asset pointer type to the FieldTraits above.
const FieldCodec& fieldCodec(FieldTag<std::shared_ptr<Material>>) {
    return customCodec<std::shared_ptr<Material>>();
}
const FieldCodec& fieldCodec(FieldTag<std::shared_ptr<Texture>>) {
    return customCodec<std::shared_ptr<Texture>>();
}
const FieldCodec& fieldCodec(FieldTag<std::shared_ptr<Mesh>>) {
    return customCodec<std::shared_ptr<Mesh>>();
}

} // namespace tg
