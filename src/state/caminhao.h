// The record on the player's truck: its skin address and key, and its accessory lists and keys.
#pragma once
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace tg {
class GameObject;
class Registry;
} // namespace tg

class Caminhão : public tg::Behaviour {
public:
    std::string NomeCaminhão; // store key of the skin address
    std::string UrlSkin;

    // The alternatives of each accessory family, item 0 first.
    std::vector<tg::Handle<tg::GameObject>> Buzinas, Foguinhos, Lanternas, Proteções, Tanques,
        Capas, Filtros, Antenas;
    // The store key of each family's chosen alternative.
    std::string Buzina, Foguinho, Lanterna, Proteção, Tanque, Capa, Filtro, Antena;

    // Loads the skin address; the skin code calls it too, before its own read.
    void Start() override;
    void SaveSkin();

    static void registerType(tg::Registry& r);
};
