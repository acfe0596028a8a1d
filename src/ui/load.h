// Waits a set time, then loads a named scene.
#pragma once
#include <string>

#include "platform/core/component.h"

namespace tg {
class Registry;
}

class Load : public tg::Behaviour {
public:
    std::string Cena;
    float TempoEsperar = 0;

    void Start() override;
    tg::Routine Iniciar();

    static void registerType(tg::Registry& r);
};
