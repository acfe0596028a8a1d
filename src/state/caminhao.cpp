// The truck record: skin address load and save.
#include "state/caminhao.h"

#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/prefs/prefs.h"

using namespace tg;

// Keeps the truck's skin address in the preference store, under the key held in NomeCaminhão.
// Start reads the stored string over UrlSkin, so a changed UrlSkin has to go through SaveSkin
// before Start runs again, or the change is lost. Without a preference service both calls leave
// everything as it is.
void Caminhão::Start() {
    if (Prefs* p = world().service<Prefs>())
        UrlSkin = p->getString(NomeCaminhão);
}

// Uses the same key as Start, so NomeCaminhão must hold the same value at saving and at loading.
void Caminhão::SaveSkin() {
    if (Prefs* p = world().service<Prefs>())
        p->setString(NomeCaminhão, UrlSkin);
}

void Caminhão::registerType(Registry& r) {
    r.behaviour<Caminhão>("Caminhão")
        .field("NomeCaminhão", &Caminhão::NomeCaminhão)
        .field("UrlSkin", &Caminhão::UrlSkin)
        .field("Buzinas", &Caminhão::Buzinas)
        .field("Foguinhos", &Caminhão::Foguinhos)
        .field("Lanternas", &Caminhão::Lanternas)
        .field("Proteções", &Caminhão::Proteções)
        .field("Tanques", &Caminhão::Tanques)
        .field("Capas", &Caminhão::Capas)
        .field("Filtros", &Caminhão::Filtros)
        .field("Antenas", &Caminhão::Antenas)
        .field("Buzina", &Caminhão::Buzina)
        .field("Foguinho", &Caminhão::Foguinho)
        .field("Lanterna", &Caminhão::Lanterna)
        .field("Proteção", &Caminhão::Proteção)
        .field("Tanque", &Caminhão::Tanque)
        .field("Capa", &Caminhão::Capa)
        .field("Filtro", &Caminhão::Filtro)
        .field("Antena", &Caminhão::Antena)
        .operation("SaveSkin", &Caminhão::SaveSkin);
}
