// Button switch-on of the GPS.
#include "navigation/ativar_gps.h"

#include "navigation/gps.h"

void AtivarGPS::LigarGPS(tg::GameObject* destino) {
    if (GPS* g = gps.get())
        g->LigarGPS(player.get(), destino);
}
