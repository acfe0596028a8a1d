// Exponential easing on the frame's time, so the lag is the same at 30 or 144 frames a second.
#include "camera/camera_seguir.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"

using namespace tg;

namespace {

// Degrees from the forward direction's x and z alone, so pitch has no effect: +z gives 0 and +x
// gives 90.
float headingOf(const Transform& t) {
    Vec3 f = t.forward();
    if (std::abs(f.x) < 1e-6f && std::abs(f.z) < 1e-6f)
        return 0; // pointing straight up or down: no heading to follow
    return glm::degrees(std::atan2(f.x, f.z));
}

// -180..180: the short way round.
float angleGap(float from, float to) {
    // From 170 to -170 the difference is -340, which becomes 20 and not a turn the long way back.
    float d = std::fmod(to - from, 360.0f);
    if (d > 180)
        d -= 360;
    if (d < -180)
        d += 360;
    return d;
}

// The share of the gap to close in this step. A time constant of zero or less closes it at once.
float easeShare(float dt, float seconds) {
    if (seconds <= 0)
        return 1;
    return 1 - std::exp(-dt / seconds);
}

} // namespace

Transform* CameraSeguir::target() {
    // The tagged object is remembered in alvo, and searched for again whenever that handle is
    // empty.
    if (!alvo) {
        if (GameObject* p = world().findWithTag("Player"))
            alvo = &p->transform();
    }
    return alvo.get();
}

void CameraSeguir::snap(Transform& t) {
    rumo_ = headingOf(t);
    transform().setPosition(t.position());
    transform().setRotation(angleAxis(rumo_, kUp));
}

void CameraSeguir::Start() {
    // With no target yet, started_ stays false and LateUpdate snaps once one appears.
    if (Transform* t = target()) {
        snap(*t);
        started_ = true;
    }
}

void CameraSeguir::LateUpdate() {
    Transform* t = target();
    if (!t)
        return;
    if (!started_ || glm::distance(t->position(), transform().position()) > distanciaSalto) {
        snap(*t);
        started_ = true;
        return;
    }
    float dt = time().deltaTime;
    // With the clock stopped nothing eases, though the jump above still happens.
    if (dt <= 0)
        return;
    Vec3 at = transform().position();
    transform().setPosition(at + (t->position() - at) * easeShare(dt, atrasoPosicao));
    rumo_ += angleGap(rumo_, headingOf(*t)) * easeShare(dt, atrasoRotacao);
    // Brings the heading back to -180..180: 185 becomes 725, then 5, then -175.
    rumo_ = std::fmod(rumo_ + 540.0f, 360.0f) - 180.0f;
    transform().setRotation(angleAxis(rumo_, kUp));
}

void CameraSeguir::registerType(Registry& r) {
    r.behaviour<CameraSeguir>("CameraSeguir")
        .field("alvo", &CameraSeguir::alvo)
        .field("atrasoPosicao", &CameraSeguir::atrasoPosicao, Range{0, 5})
        .field("atrasoRotacao", &CameraSeguir::atrasoRotacao, Range{0, 5})
        .field("distanciaSalto", &CameraSeguir::distanciaSalto, Range{1, 100000});
}
