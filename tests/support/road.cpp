// Small road scenes for tests.
#include "support/road.h"

#include <sstream>

#include "platform/core/world.h"
#include "platform/physics/rigidbody.h"

namespace tg::test {

namespace {
// Builds scene files as JSON text by joining strings. ground, truck, volume and kinematicCar each
// return one object entry, scene wraps a list of entries into a whole document, and launch works
// later, on the world loaded from that text. Ids, tags and extra components are pasted in as they
// are, so they must already be valid inside JSON.
std::string vec(Vec3 v) {
    std::ostringstream s;
    s << "[" << v.x << ", " << v.y << ", " << v.z << "]";
    return s.str();
}
} // namespace

std::string scene(const std::vector<std::string>& objects) {
    std::string out = R"({ "objects": [ )";
    // The separator goes before each entry but the first, as JSON allows no trailing comma.
    for (size_t i = 0; i < objects.size(); ++i)
        out += (i ? ",\n" : "") + objects[i];
    return out + " ] }";
}

std::string ground() {
    return R"({ "id": "estrada", "name": "Estrada", "layer": 9, "components": [
        { "type": "GroundCollider", "pieces": [ { "center": [0, -0.5, 0], "size": [2000, 1, 2000] } ] } ] })";
}

std::string truck(const std::string& id, const std::string& tag, Vec3 position,
                  const std::string& extra) {
    // The box spans 0.1 to 1.7 m above the position, which leaves the wheels room below it.
    return R"({ "id": ")" + id + R"(", "name": ")" + id + R"(", "tag": ")" + tag +
           R"(", "position": )" + vec(position) + R"(, "components": [
        { "type": "BoxCollider", "center": [0, 0.9, 0], "size": [2.5, 1.6, 7.5] },
        { "type": "VehicleController" })" +
           extra + " ] }";
}

std::string volume(const std::string& id, Vec3 position, Vec3 size, const std::string& components) {
    return R"({ "id": ")" + id + R"(", "name": ")" + id + R"(", "position": )" + vec(position) +
           R"(, "components": [ { "type": "BoxCollider", "size": )" + vec(size) +
           R"(, "isTrigger": true })" + components + " ] }";
}

std::string kinematicCar(const std::string& id, const std::string& tag, Vec3 position) {
    return R"({ "id": ")" + id + R"(", "name": ")" + id + R"(", "tag": ")" + tag +
           R"(", "position": )" + vec(position) + R"(, "components": [
        { "type": "Rigidbody", "isKinematic": true, "useGravity": false },
        { "type": "BoxCollider", "center": [0, 0.8, 0], "size": [1.8, 1.6, 4.2] } ] })";
}

void launch(World& world, const std::string& object, float kmh) {
    GameObject* g = world.find(object);
    // Dividing by 3.6 turns km/h into m/s: 36 gives 10. The object must exist and have a
    // Rigidbody, and its former velocity is replaced, not added to.
    g->getComponent<Rigidbody>()->velocity = g->transform().forward() * (kmh / 3.6f);
}

} // namespace tg::test
