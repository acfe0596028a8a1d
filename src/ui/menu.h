// Lets buttons load any scene by name.
#pragma once
#include <string>

#include "platform/core/component.h"

namespace tg {
class Registry;
}

class Menu : public tg::Behaviour {
public:
    void ChangeScene(const std::string& value);

    static void registerType(tg::Registry& r);
};
