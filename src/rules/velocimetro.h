// Speedometer needle turned from the speed of the vehicle's rigid body.
#pragma once
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace tg {
class Registry;
class Rigidbody;
} // namespace tg

class Velocimetro : public tg::Behaviour {
public:
    tg::Handle<tg::Transform> ponteiroEixoZ; // the needle
    float angleFactor = -0.5f;               // degrees per km/h
    tg::Vec3 startEulerAngles{0, 0, 0};
    tg::Handle<tg::Rigidbody> _rigidbody;
    float velocidade = 0; // km/h

    void Start() override;
    void Update() override;

    static void registerType(tg::Registry& r);
};
