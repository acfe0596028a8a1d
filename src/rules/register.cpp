// Road-rule types for the registry.
#include "rules/register.h"

#include "rules/guincho.h"
#include "rules/lamateste.h"
#include "rules/mep_pedagio.h"
#include "rules/mep_pedagio_entrada.h"
#include "rules/mep_pedagio_saida.h"
#include "rules/multa.h"
#include "rules/radar.h"
#include "rules/radar2.h"
#include "rules/sistema_de_gasolina_e_sono.h"
#include "rules/velocimetro.h"

// Passes the registry to each road-rule type's own registerType, which supplies the type's name
// and whatever fields and operations it exposes. A new rule type needs both its own registerType
// and a call in this list.
void registerRulesTypes(tg::Registry& r) {
    Radar::registerType(r);
    Radar2::registerType(r);
    Multa::registerType(r);
    MepPedagio::registerType(r);
    MepPedagioEntrada::registerType(r);
    MepPedagioSaida::registerType(r);
    SistemaDeGasolinaESono::registerType(r);
    Velocimetro::registerType(r);
    LAMATESTE::registerType(r);
    guincho::registerType(r);
}
