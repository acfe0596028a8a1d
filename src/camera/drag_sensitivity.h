// Sets how far a finger must move before a touch counts as a drag, as a share of the screen width.
#pragma once
#include "platform/core/component.h"

namespace tg {
class Registry;
}

class DragSensitivity : public tg::Behaviour {
public:
    float screenPercent = 1.5f;

    void Start() override;

    static void registerType(tg::Registry& r);
};
