// Shows an interface object while the player's vehicle is inside the volume.
#pragma once
#include "platform/core/component.h"

namespace tg {
class Collider;
class GameObject;
class Registry;
} // namespace tg

class OffCanvas : public tg::Behaviour {
public:
    bool ToDentro = false;
    tg::Handle<tg::GameObject> Canvas1;

    void OnTriggerEnter(tg::Collider& other) override;
    void OnTriggerExit(tg::Collider& other) override;
    void Update() override;

    static void registerType(tg::Registry& r);
};
