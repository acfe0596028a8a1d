// Scene files (JSON): objects, their components and fields, and templates to clone.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/field_codec.h"

namespace tg {

class Component;
class GameObject;
class World;

struct BuiltScene {
    std::vector<std::shared_ptr<GameObject>> objects;   // to adopt, in file order
    std::vector<std::shared_ptr<GameObject>> templates; // kept outside the scene, cloned on demand
    std::string error; // one line naming file, object and field; empty when it loaded
    // Faults the game loads past (a value clamped into its field's range), in the same
    // form: the running game logs each once, the scene checker refuses the file for them.
    std::vector<std::string> warnings;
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

// Component k of an object's "components" list in a scene file is component k + 1 of the built
// object: the transform comes first. nullptr when the object has no such component.
Component* fileComponent(const GameObject& object, size_t k);

// Writes a component's fields back as JSON (authoring tools).
Json writeComponentFields(const Registry& registry, const Object& component,
                          const std::function<std::string(const Object*)>& idOf);

} // namespace tg
