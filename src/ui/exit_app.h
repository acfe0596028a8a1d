// The device's back key (Escape on the desktop) quits the game.
#pragma once
#include "platform/core/component.h"

namespace tg {
class Registry;
}

class ExitApp : public tg::Behaviour {
public:
    void Update() override;

    static void registerType(tg::Registry& r);
};
