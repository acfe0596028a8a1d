// Switches between two cameras with a counter that a button advances.
#pragma once
#include "platform/core/component.h"

namespace tg {
class GameObject;
class Registry;
} // namespace tg

class TrocaCam : public tg::Behaviour {
public:
    tg::Handle<tg::GameObject> Camera1;
    tg::Handle<tg::GameObject> Camera2;
    int CamAtiva = 0;

    void Update() override;
    void TrocarCam(int Um);

    static void registerType(tg::Registry& r);
};
