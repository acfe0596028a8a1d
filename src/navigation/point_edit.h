// One road point as authored: a child of the GPS object, packed into the GPS by LoadGPSData.
#pragma once
#include <vector>

#include "platform/core/scene_fault.h"
#include "platform/core/world.h"

class PointEdit : public tg::Behaviour {
public:
    static void registerType(tg::Registry& r);

    tg::Handle<PointEdit> origin; // not read by the game
    std::vector<tg::Handle<PointEdit>> neighbours;
    tg::Vec3 position{0, 0, 0};
    int weight = 0;
    int index = 0; // its place among the GPS object's children: links are stored as these

    // Scene-load rule: `index` is the point's place among the GPS object's children. Only
    // packing reads it, so the game loads past a wrong one.
    static std::vector<tg::SceneFault> checkIndex(const PointEdit& point);
};
