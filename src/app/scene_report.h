// What a headless run shows of the scene: prints of fields, and a trace of objects switched on and
// off, created and destroyed.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/core/system.h"

namespace tg {

class GameObject;
class World;

// "PATH WHAT: VALUE" for the script's print action: WHAT is COMPONENT.FIELD, "position" or empty
// (the object's switch, position and components). Values are written as a scene file holds them.
std::string describe(World& world, const std::string& path, const std::string& what);

// Any object, switched on or not, by its path.
GameObject* findByPath(World& world, const std::string& path);

// Compares the objects with the last frame's at the end of each frame and reports the changes as
// "PATH: on|off|created|destroyed" for the paths that match `pattern` (glob; "active": all).
class ActiveTrace : public System {
public:
    ActiveTrace(std::string pattern, std::function<void(const std::string&)> out);
    void endFrame(World& world) override;

private:
    struct Seen {
        std::weak_ptr<GameObject> object;
        std::string path;
        bool on;
        bool alive;
        uint64_t order; // first seen: reports of one frame keep the objects' order
    };
    bool matches(const std::string& path) const;
    std::string pattern_;
    std::function<void(const std::string&)> out_;
    std::unordered_map<const GameObject*, Seen> seen_;
    uint64_t count_ = 0;
};

} // namespace tg
