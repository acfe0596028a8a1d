// Small traffic scenes for tests and benchmarks: vehicles, obstacles, waypoints, spawn points.
#pragma once
#include <string>

#include <vector>

#include "platform/core/json_text.h"
#include "platform/core/math.h"

namespace tg {
class Engine;
class World;
} // namespace tg

namespace tg::test {

Json vec(Vec3 v);
Json ref(const std::string& id, const std::string& component = "");

// A traffic vehicle as the templates have it: tag "AI", a kinematic body, a 2 x 1.5 x 4 m box,
// the running sound, a sensor child at the front with the horn, and one wheel. Returns its
// objects (root first); the root's id is `id`, the sensor's `id + ".sensor"`.
Json aiVehicle(const std::string& id, int maxVelocity, Vec3 position, float headingDegrees = 0,
               const Json& extra = Json::object());
// A solid box on `layer`.
Json box(const std::string& id, Vec3 position, Vec3 size, int layer = 0);
// A waypoint volume with its successors.
Json waypoint(const std::string& id, Vec3 position, const std::vector<std::string>& next);

// The driving map as the game loads it, with only its traffic ceiling changed (the file stays).
Json drivingMapWithCeiling(int maxVehicles);
// The traffic vehicles about.
int trafficCount(World& world);
// Long frames until `vehicles` traffic vehicles are about, ten game minutes at most: the physics
// still takes its fixed steps, and far fewer frames are drawn on the way.
void fillTraffic(Engine& engine, int vehicles);

// Appends a list of objects or one object to `objects`.
void add(Json& objects, const Json& more);

} // namespace tg::test
