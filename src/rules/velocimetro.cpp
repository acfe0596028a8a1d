// Speedometer needle.
#include "rules/velocimetro.h"

#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/physics/rigidbody.h"

using namespace tg;

void Velocimetro::Start() {
    if (Transform* needle = ponteiroEixoZ.get())
        startEulerAngles = needle->localEulerAngles();
    _rigidbody = getComponent<Rigidbody>();
}

void Velocimetro::Update() {
    Rigidbody* body = _rigidbody.get();
    Transform* needle = ponteiroEixoZ.get();
    if (!body || !needle)
        return;
    // Magnitude, so reversing or sliding sideways shows full speed.
    velocidade = glm::length(body->velocity) * 3.6f;
    // The start angle about z is taken off, not added: at rest the needle stands at minus it.
    needle->setLocalEulerAngles(
        {startEulerAngles.x, startEulerAngles.y, velocidade * angleFactor - startEulerAngles.z});
}

void Velocimetro::registerType(Registry& r) {
    r.behaviour<Velocimetro>("Velocimetro")
        .field("ponteiroEixoZ", &Velocimetro::ponteiroEixoZ)
        .field("angleFactor", &Velocimetro::angleFactor)
        .field("startEulerAngles", &Velocimetro::startEulerAngles)
        .field("_rigidbody", &Velocimetro::_rigidbody)
        .field("velocidade", &Velocimetro::velocidade);
}
