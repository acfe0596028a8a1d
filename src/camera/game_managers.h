// Turns the sky slowly with the game's time.
#pragma once
#include "platform/core/component.h"

namespace tg {
class Registry;
}

class GameManagers : public tg::Behaviour {
public:
    float skyboxspeed = 0;

    void Update() override;

    static void registerType(tg::Registry& r);
};
