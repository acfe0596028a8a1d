// The stored form of a road point, packed from the PointEdit children and saved with the scene.
#pragma once
#include <vector>

#include "platform/core/math.h"

namespace tg {
class Registry;
}

struct Point {
    static void registerType(tg::Registry& r);

    int origin = 0; // not read by the game
    std::vector<int>
        neighbours; // indices of the points reachable from this one, in authoring order
    tg::Vec3 position{0, 0, 0};
    int weight = 0;
};
