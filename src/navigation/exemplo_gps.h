// Switches the GPS on between two fixed objects two seconds after the scene starts.
#pragma once
#include "platform/core/world.h"

class GPS;

class ExemploGPS : public tg::Behaviour {
public:
    static void registerType(tg::Registry& r);

    tg::Handle<tg::GameObject> origem;
    tg::Handle<tg::GameObject> destino;
    tg::Handle<GPS> gps;

    void Start() override;
    void LoadGPS();
};
