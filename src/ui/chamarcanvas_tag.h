// Shows an interface object while an object with a given tag is inside the volume.
#pragma once
#include <string>

#include "platform/core/component.h"

namespace tg {
class Collider;
class GameObject;
class Registry;
} // namespace tg

class ChamarcanvasTAG : public tg::Behaviour {
public:
    bool ToDentro = false;
    std::string TAG;
    tg::Handle<tg::GameObject> Canvas1;

    void OnTriggerEnter(tg::Collider& other) override;
    void OnTriggerExit(tg::Collider& other) override;
    void Update() override;

    static void registerType(tg::Registry& r);
};
