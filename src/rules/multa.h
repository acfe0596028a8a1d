// Red-light zone of a light group: the player driving in closes the group's pay window.
#pragma once
#include "platform/core/component.h"

namespace tg {
class Registry;
}

class Multa : public tg::Behaviour {
public:
    void OnTriggerEnter(tg::Collider& other) override;

    static void registerType(tg::Registry& r);
};
