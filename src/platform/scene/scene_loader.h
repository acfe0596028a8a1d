// Scene files (JSON): objects, their components and fields, and templates to clone.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/registry.h"

namespace tg {

class GameObject;
class World;

struct BuiltScene {
    std::vector<std::shared_ptr<GameObject>> objects;   // to adopt, in file order
    std::vector<std::shared_ptr<GameObject>> templates; // kept outside the scene, cloned on demand
    std::string error; // one line naming file, object and field; empty when it loaded
    bool ok() const { return error.empty(); }
};

// Builds every object without touching the world's live objects: a broken
// file leaves nothing behind.
BuiltScene buildScene(World& world, const Json& doc, const std::string& file);

struct ParsedScene {
    Json doc;
    std::string error;
};
ParsedScene readSceneFile(const std::string& path);
BuiltScene buildSceneFile(World& world, const std::string& path);

// Writes a component's fields back as JSON (authoring tools).
Json writeComponentFields(const Registry& registry, const Object& component,
                          const std::function<std::string(const Object*)>& idOf);

} // namespace tg
