// Small traffic scenes for tests and benchmarks.
#include "support/traffic_scenes.h"

#include <fstream>

#include "platform/engine/engine.h"
#include "traffic/ai_vehicle.h"

namespace tg::test {

// Builds scene objects as Json values, which tests gather with add, and adjusts or fills the
// driving map. The builders share vec for positions and ref for links between objects, and links
// go by id, so ids must be unique within a scene. aiVehicle returns an array of three objects
// where box and waypoint return one, and add accepts either form. trafficCount and fillTraffic
// work on a running game instead.
Json vec(Vec3 v) {
    return Json::array({v.x, v.y, v.z});
}

Json ref(const std::string& id, const std::string& component) {
    Json j = {{"ref", id}};
    // Without a component the key is left out, so the link names the object itself, as templates
    // need.
    if (!component.empty())
        j["component"] = component;
    return j;
}

Json aiVehicle(const std::string& id, int maxVelocity, Vec3 position, float headingDegrees,
               const Json& extra) {
    Json ai = {{"type", "AIVehicle"},
               {"maxVelocity", maxVelocity},
               {"distanceToDestroy", 1000},
               {"sensorStartPosition", ref(id + ".sensor", "Transform")},
               {"wheels", Json::array({ref(id + ".roda", "Transform")})}};
    // Merged last, so a key in extra replaces the default above: a test passing distanceToDestroy
    // 50 overrides the 1000.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        ai[it.key()] = it.value();
    // The box ends at z = 2 and the sensor sits at 2.1, so rays cast forward from it start outside
    // the vehicle's own box.
    return Json::array(
        {{{"id", id},
          {"name", id},
          {"tag", "AI"},
          {"position", vec(position)},
          {"rotation", vec({0, headingDegrees, 0})},
          {"components",
           Json::array(
               {{{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}},
                {{"type", "BoxCollider"},
                 {"center", vec({0, 0.75f, 0})},
                 {"size", vec({2, 1.5f, 4})}},
                {{"type", "AudioSource"}, {"clip", "motor"}, {"loop", true}, {"playOnAwake", true}},
                ai})}},
         {{"id", id + ".sensor"},
          {"parent", id},
          {"position", vec({0, 0.75f, 2.1f})},
          {"components", Json::array({{{"type", "AudioSource"}, {"clip", "buzina"}}})}},
         {{"id", id + ".roda"}, {"parent", id}, {"position", vec({1, 0.3f, 1.3f})}}});
}

Json box(const std::string& id, Vec3 position, Vec3 size, int layer) {
    return {{"id", id},
            {"name", id},
            {"layer", layer},
            {"position", vec(position)},
            {"components", Json::array({{{"type", "BoxCollider"}, {"size", vec(size)}}})}};
}

Json waypoint(const std::string& id, Vec3 position, const std::vector<std::string>& next) {
    Json refs = Json::array();
    for (const std::string& n : next)
        refs.push_back(ref(n, "Transform"));
    return {{"id", id},
            {"name", id},
            {"position", vec(position)},
            {"components",
             Json::array({{{"type", "BoxCollider"}, {"size", vec({4, 3, 1})}, {"isTrigger", true}},
                          {{"type", "AIWaypoint"}, {"nextWaypoint", refs}}})}};
}

void add(Json& objects, const Json& more) {
    // An array is appended element by element, which keeps the scene's object list flat.
    if (more.is_array())
        for (const Json& o : more)
            objects.push_back(o);
    else
        objects.push_back(more);
}

Json drivingMapWithCeiling(int maxVehicles) {
    std::ifstream in(std::string(TG_SOURCE_DIR) + "/assets/scenes/Mapa.json");
    Json doc = Json::parse(in);
    for (Json& o : doc["objects"])
        if (o.contains("components"))
            for (Json& c : o["components"])
                if (c.value("type", "") == "AIController")
                    c["maxVehicles"] = maxVehicles;
    // The changed ceiling lives only in the returned document.
    return doc;
}

int trafficCount(World& world) {
    return static_cast<int>(world.findObjectsOfType<AIVehicle>().size());
}

void fillTraffic(Engine& engine, int vehicles) {
    // At 0.2 s a frame, 10 * 60 * 5 = 3000 frames make 600 s. Reaching that limit is not reported,
    // so a caller that needs the full number must check trafficCount.
    for (int i = 0; i < 10 * 60 * 5 && trafficCount(engine.world()) < vehicles; ++i)
        engine.frame(0.2f);
}

} // namespace tg::test
