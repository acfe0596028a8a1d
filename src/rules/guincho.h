// Tow service: puts the truck back at a fixed place and heading and charges the fee.
#pragma once
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace tg {
class Registry;
}

class guincho : public tg::Behaviour {
public:
    tg::Handle<tg::Transform> player;
    tg::Vec3 posiinicial{0, 0, 0};
    tg::Vec3 rotacaoinicial{0, 0, 0}; // Euler degrees
    float valorguincho = 0;

    void Setguinchar();

    static void registerType(tg::Registry& r);
};
