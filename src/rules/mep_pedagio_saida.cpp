// Exit volume of a toll plaza.
#include "rules/mep_pedagio_saida.h"

#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "rules/mep_pedagio.h"

using namespace tg;

void MepPedagioSaida::OnTriggerExit(Collider& other) {
    MepPedagio* plaza = scriptPedagio.get();
    if (!plaza || !MepPedagio::isVehicleTag(other.gameObject()->tag))
        return;
    // No count of vehicles: the first one out shuts the barrier on any still inside.
    plaza->veiculoAcabouDeSair = true;
    plaza->temVeiculoEsperando = false;
}

void MepPedagioSaida::registerType(Registry& r) {
    r.behaviour<MepPedagioSaida>("MepPedagioSaida")
        .field("scriptPedagio", &MepPedagioSaida::scriptPedagio);
}
