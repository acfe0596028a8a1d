// Delayed switch-on of the GPS.
#include "navigation/exemplo_gps.h"

#include "navigation/gps.h"
#include "platform/core/registry.h"

// Late enough that the GPS has built its nodes and its lines.
void ExemploGPS::Start() {
    invoke("LoadGPS", 2);
}

void ExemploGPS::LoadGPS() {
    if (GPS* g = gps.get())
        g->LigarGPS(origem.get(), destino.get());
}

void ExemploGPS::registerType(tg::Registry& r) {
    r.behaviour<ExemploGPS>("ExemploGPS")
        .field("origem", &ExemploGPS::origem)
        .field("destino", &ExemploGPS::destino)
        .field("gps", &ExemploGPS::gps)
        .operation("LoadGPS", &ExemploGPS::LoadGPS);
}
