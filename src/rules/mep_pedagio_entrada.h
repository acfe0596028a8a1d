// Entry volume of a toll plaza: a vehicle driving in opens the barrier.
#pragma once
#include "platform/core/component.h"

namespace tg {
class Registry;
}
class MepPedagio;

class MepPedagioEntrada : public tg::Behaviour {
public:
    tg::Handle<MepPedagio> scriptPedagio;

    void OnTriggerEnter(tg::Collider& other) override;

    static void registerType(tg::Registry& r);
};
