// The traffic's spawn table, distances and timings, and the periodic count against the ceiling.
#pragma once
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace tg {
class Registry;
}

// One entry of the spawn table.
struct Vehicles {
    tg::Handle<tg::GameObject> vehicleTemplate;
    float chanceInstantiate = 0; // the weight, then the running total up to this entry
    float minChance = 0;         // the running total before this entry
};

class AIController : public tg::Behaviour {
public:
    std::vector<Vehicles> vehiclesToInstantiate;
    int minDistanceToInstantiate = 0;
    int distanceToDestroy = 0;
    int timeToIntantiate = 0;
    int timeToCheck = 0;
    bool canInstantiate = false;
    int maxVehicles = 0;
    float maxRandon = 0;
    tg::Handle<tg::Transform> player;

    void Start() override;

    static void registerType(tg::Registry& r);

private:
    tg::Routine CheckVehicles();
};
