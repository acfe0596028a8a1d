// A spawn point: a volume that clones a vehicle from its controller's table at an interval.
#pragma once

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace tg {
class Registry;
}

class AIController;

class AIInstantiate : public tg::Behaviour {
public:
    tg::Handle<tg::Transform> nextWaypoint; // the first target of what spawns here

    void Start() override;
    void OnDisable() override;
    void OnTriggerEnter(tg::Collider& other) override;
    void OnTriggerExit(tg::Collider& other) override;

    int collidersInside() const { return currentColliders; }
    AIController* owner() const { return controller.get(); }

    static void registerType(tg::Registry& r);

private:
    tg::Routine InstantiateVehicle();
    void attempt(AIController& c);

    tg::Handle<AIController> controller;
    int currentColliders = 0;
};
