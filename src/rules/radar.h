// Speed camera that measures the player's truck, shows the speed on a roadside display and fines
// 520.
#pragma once
#include <string>

#include "platform/core/component.h"

namespace tg {
class Registry;
class Text;
class VehicleController;
} // namespace tg

class Radar : public tg::Behaviour {
public:
    tg::Handle<tg::Text> velocidade; // roadside display
    std::string Tag;                 // what an entering collider must wear
    tg::Handle<tg::GameObject> motoca;
    float Limite = 0; // km/h
    float velocidadi = 0;
    tg::Handle<tg::GameObject> Multaa; // the fine notice
    int vazio = 0;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(tg::Collider& other) override;

    void Radair();
    void Multa();

    static void registerType(tg::Registry& r);

private:
    tg::VehicleController* measured() const;
    tg::Routine Radi();
    tg::Routine Rad();
};

// The display's "####": whole km/h, halves away from zero, no separators, and nothing for zero.
std::string formatRadarSpeed(float kmh);
