// Link buttons to the store page of the companion skins app.
#pragma once
#include "platform/core/component.h"

namespace tg {
class Registry;
}

class Webappupload : public tg::Behaviour {
public:
    void btnOne();
    void btnTwo();

    static void registerType(tg::Registry& r);
};
