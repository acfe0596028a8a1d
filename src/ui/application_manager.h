// Lets buttons quit the game.
#pragma once
#include "platform/core/component.h"

namespace tg {
class Registry;
}

class ApplicationManager : public tg::Behaviour {
public:
    void Quit();

    static void registerType(tg::Registry& r);
};
