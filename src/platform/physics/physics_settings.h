// A scene's own layer collision settings, over the project's.
#pragma once
#include <vector>

#include "platform/core/component.h"

namespace tg {

class Registry;

// While switched on, the pairs of layers listed here do not collide, on top of
// the project's settings file; switched off, the project's matrix is back.
class PhysicsSettings : public Component {
public:
    std::vector<std::vector<int>> ignoreLayerCollisions; // [[8, 10], ...]

    void OnEnable() override;
    void OnDisable() override;

    static void registerType(Registry& r);
};

} // namespace tg
