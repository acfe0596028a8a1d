// Keeps the map icons turned towards the map camera.
#pragma once
#include <vector>

#include "platform/core/world.h"

class BillBoardIcones : public tg::Behaviour {
public:
    static void registerType(tg::Registry& r);

    std::vector<tg::Handle<tg::Transform>> icones;
    tg::Handle<tg::Transform> cameraMinimapa;

    void Update() override { GirarIcones(); }
    void GirarIcones();
};
