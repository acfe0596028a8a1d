// Six buttons choose the graphics quality level, lowest to highest; the choice is not saved.
#pragma once
#include "platform/core/component.h"

namespace tg {
class Registry;
}

class graficos : public tg::Behaviour {
public:
    void Graficos1();
    void Graficos2();
    void Graficos3();
    void Graficos4();
    void Graficos5();
    void Graficos6();

    static void registerType(tg::Registry& r);

private:
    void level(int n);
};
