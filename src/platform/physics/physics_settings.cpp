// The layer collision matrix: the project's settings file and a scene's own settings.
#include "platform/physics/physics_settings.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "platform/core/files.h"
#include "platform/core/json_text.h"
#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/physics/physics.h"

namespace tg {

namespace {
// Keeps a symmetric matrix of which layers collide and fills it from two sources. A JSON file is
// parsed, checked and turned into cleared pairs in a fresh matrix; an enabled settings component
// copies the project's matrix, clears its own pairs in the copy and puts that in force until it is
// disabled. The range test here guards every shift and index into the masks, so layers stay within
// 0..31.
bool isLayer(int l) {
    return l >= 0 && l < LayerMatrix::kLayers;
}
} // namespace

// A layer outside 0..31 counts as colliding with everything, matching the default of a new matrix.
bool LayerMatrix::collide(int a, int b) const {
    if (!isLayer(a) || !isLayer(b))
        return true;
    return (masks_[a] >> b) & 1u;
}

void LayerMatrix::set(int a, int b, bool on) {
    if (!isLayer(a) || !isLayer(b))
        return;
    // Both rows change together, so the answer does not depend on argument order: clearing 8 and
    // 10 drops bit 10 of row 8 and bit 8 of row 10.
    if (on) {
        masks_[a] |= 1u << b;
        masks_[b] |= 1u << a;
    } else {
        masks_[a] &= ~(1u << b);
        masks_[b] &= ~(1u << a);
    }
}

// Stops at the first bad pair and names its index: [[8, 10], [3]] gives "ignoreLayerCollisions[1]:
// expected two layers".
std::string checkLayerPairs(const std::vector<std::vector<int>>& pairs) {
    for (size_t i = 0; i < pairs.size(); ++i) {
        const auto& p = pairs[i];
        std::string where = "ignoreLayerCollisions[" + std::to_string(i) + "]";
        if (p.size() != 2)
            return where + ": expected two layers";
        for (int l : p)
            if (!isLayer(l))
                return where + ": layer " + std::to_string(l) + " is not in 0..31";
    }
    return "";
}

std::string readPhysicsSettings(const std::string& path, LayerMatrix& out) {
    // Reset before anything can fail, and pairs are applied only after all have passed, so an
    // error leaves every layer colliding.
    out = LayerMatrix();
    std::optional<std::string> text = readTextFile(path);
    if (!text)
        return path + ": cannot be read";
    Json doc;
    if (std::string err = parseJson(*text, doc); !err.empty())
        return path + ": " + err;
    if (!doc.is_object())
        return path + ": not a JSON object";
    // Unknown keys are errors, so a misspelt setting is reported rather than ignored.
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "ignoreLayerCollisions")
            return path + ": unknown setting \"" + it.key() + "\"";
    std::vector<std::vector<int>> pairs;
    if (doc.contains("ignoreLayerCollisions")) {
        const Json& list = doc["ignoreLayerCollisions"];
        if (!list.is_array())
            return path + ": ignoreLayerCollisions: expected a list of layer pairs";
        for (size_t i = 0; i < list.size(); ++i) {
            const Json& p = list[i];
            std::vector<int> pair;
            if (p.is_array())
                for (const Json& l : p) {
                    if (!l.is_number_integer()) {
                        pair.assign(3, 0); // reported as not a pair below
                        break;
                    }
                    // Kept in an int's range, so a huge one is reported, not wrapped to a layer.
                    pair.push_back(static_cast<int>(std::clamp<int64_t>(
                        l.is_number_unsigned() && l.get<uint64_t>() > uint64_t(INT64_MAX)
                            ? INT64_MAX
                            : l.get<int64_t>(),
                        INT32_MIN, INT32_MAX)));
                }
            // Malformed entries are kept too, a non-list as an empty pair, so the index in the
            // message matches the file.
            pairs.push_back(pair);
        }
    }
    if (std::string err = checkLayerPairs(pairs); !err.empty())
        return path + ": " + err;
    for (const auto& p : pairs)
        out.set(p[0], p[1], false);
    return "";
}

void PhysicsSettings::OnEnable() {
    Physics* physics = world().service<Physics>();
    if (!physics)
        return;
    // Starts from the project's matrix, not the one in force, so pairs from an earlier scene do
    // not pile up. Later edits to the list wait for the next enable.
    LayerMatrix m = physics->projectLayers();
    for (const auto& p : ignoreLayerCollisions)
        if (p.size() == 2 && isLayer(p[0]) && isLayer(p[1]))
            m.set(p[0], p[1], false);
    physics->setLayers(m);
}

void PhysicsSettings::OnDisable() {
    if (Physics* physics = world().service<Physics>())
        physics->setLayers(physics->projectLayers());
}

void PhysicsSettings::registerType(Registry& r) {
    r.component<PhysicsSettings>("PhysicsSettings")
        .field("ignoreLayerCollisions", &PhysicsSettings::ignoreLayerCollisions)
        .check([](const PhysicsSettings& s) {
            // Gathers every fault instead of stopping at the first: a lone [40] yields two, one
            // for its length and one for the layer.
            std::vector<SceneFault> faults;
            const auto& pairs = s.ignoreLayerCollisions;
            for (size_t i = 0; i < pairs.size(); ++i) {
                std::string where = "ignoreLayerCollisions[" + std::to_string(i) + "]";
                if (pairs[i].size() != 2)
                    faults.push_back({where, "expected two layers; the pair is left out"});
                for (int l : pairs[i])
                    if (!isLayer(l))
                        faults.push_back({where, "layer " + std::to_string(l) +
                                                     " is not in 0..31; the pair is left out"});
            }
            return faults;
        });
}

} // namespace tg
