// Button switch-on of the GPS.
#include "navigation/ativar_gps.h"

#include "navigation/gps.h"
#include "platform/core/registry.h"

// Passes the stored player and the caller's destination on to the GPS, and does nothing when the
// gps handle gives null.
void AtivarGPS::LigarGPS(tg::GameObject* destino) {
    if (GPS* g = gps.get())
        g->LigarGPS(player.get(), destino);
}

void AtivarGPS::registerType(tg::Registry& r) {
    r.behaviour<AtivarGPS>("AtivarGPS")
        .field("player", &AtivarGPS::player)
        .field("gps", &AtivarGPS::gps)
        .operation("LigarGPS", &AtivarGPS::LigarGPS);
}
