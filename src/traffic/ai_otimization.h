// A zone that switches its objects on while the player is inside and off when he leaves.
#pragma once
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace tg {
class Registry;
}

class AIOtimization : public tg::Behaviour {
public:
    std::vector<tg::Handle<tg::GameObject>> objects;

    void OnTriggerEnter(tg::Collider& other) override;
    void OnTriggerExit(tg::Collider& other) override;

    static void registerType(tg::Registry& r);
};
