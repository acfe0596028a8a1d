// Link buttons to the download page of the box-body skin.
#pragma once
#include "platform/core/component.h"

namespace tg {
class Registry;
}

class Webskinbau : public tg::Behaviour {
public:
    void btnOne();
    void btnTwo();

    static void registerType(tg::Registry& r);
};
