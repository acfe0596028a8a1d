// Assets by name from the assets folder: textures, materials and models; each loaded once and
// shared.
#pragma once
#include <map>
#include <memory>
#include <string>

#include "platform/core/field_codec.h"

namespace tg {

class Material;
class Mesh;
class Texture;

class Assets {
public:
    // `dir` holds textures/ (PNG, JPEG), materials/ and models/ (JSON); empty: built-ins only.
    // With `standIns`, a name that is not there gets a plain stand-in (the scene
    // checker, which has no assets folder, reads scenes that way).
    explicit Assets(std::string dir, bool standIns = false);
    ~Assets();

    const std::string& dir() const { return dir_; }

    // Null when there is no such asset; a broken file throws SceneError naming it.
    std::shared_ptr<Texture> texture(const std::string& name);
    std::shared_ptr<Material> material(const std::string& name);
    std::shared_ptr<Mesh> mesh(const std::string& name);

    // A material described in place: {"shader", "color", "mainTexture", "floats": {...}, ...}.
    std::shared_ptr<Material> makeMaterial(const Json& j, const std::string& name);

private:
    std::shared_ptr<Mesh> loadModel(const std::string& name, int depth);

    std::string dir_;
    bool standIns_;
    std::map<std::string, std::shared_ptr<Texture>> textures_;
    std::map<std::string, std::shared_ptr<Material>> materials_;
    std::map<std::string, std::shared_ptr<Mesh>> meshes_;
};

} // namespace tg
