// Entry volume of a toll plaza.
#include "rules/mep_pedagio_entrada.h"

#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "rules/mep_pedagio.h"

using namespace tg;

// Marks the linked plaza as occupied when a collider with a vehicle tag enters. The leaving flag
// must be cleared too, because the plaza's Update tests it first and would otherwise keep the arm
// closed.
void MepPedagioEntrada::OnTriggerEnter(Collider& other) {
    MepPedagio* plaza = scriptPedagio.get();
    if (!plaza || !MepPedagio::isVehicleTag(other.gameObject()->tag))
        return;
    plaza->temVeiculoEsperando = true;
    plaza->veiculoAcabouDeSair = false;
}

void MepPedagioEntrada::registerType(Registry& r) {
    r.behaviour<MepPedagioEntrada>("MepPedagioEntrada")
        .field("scriptPedagio", &MepPedagioEntrada::scriptPedagio);
}
