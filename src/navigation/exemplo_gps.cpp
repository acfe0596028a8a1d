// Delayed switch-on of the GPS.
#include "navigation/exemplo_gps.h"

#include "navigation/gps.h"

// Late enough that the GPS has built its nodes and its lines.
void ExemploGPS::Start() {
    invoke("LoadGPS", 2);
}

void ExemploGPS::LoadGPS() {
    if (GPS* g = gps.get())
        g->LigarGPS(origem.get(), destino.get());
}
