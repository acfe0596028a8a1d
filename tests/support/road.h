// Small road scenes for tests of what happens on the road: flat ground, the player's truck,
// volumes.
#pragma once
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace tg {
class GameObject;
class World;
} // namespace tg

namespace tg::test {

// A scene file's text from object entries.
std::string scene(const std::vector<std::string>& objects);
// Flat static ground two kilometres wide, top at y = 0.
std::string ground();
// A truck on the real vehicle controller (default tuning, four wheels), heading +z;
// `extra` adds components after the controller (",{ ... }").
std::string truck(const std::string& id, const std::string& tag, Vec3 position,
                  const std::string& extra = "");
// A box-shaped trigger volume with `components` (",{ ... }") after its collider.
std::string volume(const std::string& id, Vec3 position, Vec3 size,
                   const std::string& components = "");
// A box on a kinematic body that follows its transform, as traffic drives.
std::string kinematicCar(const std::string& id, const std::string& tag, Vec3 position);

// Sets the body's velocity to `kmh` along the object's forward, as if it had driven up to it.
void launch(World& world, const std::string& object, float kmh);

} // namespace tg::test
