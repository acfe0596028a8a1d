// Exit volume of a toll plaza: a vehicle driving out shuts the barrier.
#pragma once
#include "platform/core/component.h"

namespace tg {
class Registry;
}
class MepPedagio;

class MepPedagioSaida : public tg::Behaviour {
public:
    tg::Handle<MepPedagio> scriptPedagio;

    void OnTriggerExit(tg::Collider& other) override;

    static void registerType(tg::Registry& r);
};
