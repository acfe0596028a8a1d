// A waypoint volume on a lane: hands the vehicle heading for it one of its successors.
#pragma once
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace tg {
class Registry;
}

class AIWaypoint : public tg::Behaviour {
public:
    std::vector<tg::Handle<tg::Transform>> nextWaypoint;

    void OnTriggerEnter(tg::Collider& other) override;

    static void registerType(tg::Registry& r);
};
