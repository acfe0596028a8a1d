// Speed camera that measures the first vehicle controller in the scene and fines 430; no display.
#pragma once
#include <string>

#include "platform/core/component.h"

namespace tg {
class Registry;
class VehicleController;
} // namespace tg

class Radar2 : public tg::Behaviour {
public:
    std::string Tag;
    tg::Handle<tg::VehicleController> Bus;
    float Limite = 0; // km/h
    float Vel = 0;
    tg::Handle<tg::GameObject> Multaa;

    void Start() override;
    void LateUpdate() override;
    void OnTriggerEnter(tg::Collider& other) override;

    void Radair();
    void Multa();

    static void registerType(tg::Registry& r);

private:
    tg::Routine Rad();
};
