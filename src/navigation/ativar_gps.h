// Switches the GPS on from the player to the destination a button passes.
#pragma once
#include "platform/core/world.h"

class GPS;

class AtivarGPS : public tg::Behaviour {
public:
    static void registerType(tg::Registry& r);

    tg::Handle<tg::GameObject> player;
    tg::Handle<GPS> gps;

    void LigarGPS(tg::GameObject* destino);
};
