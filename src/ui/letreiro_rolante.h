// A scrolling sign: the texture of one material slides along at a steady rate.
#pragma once
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace tg {
class MeshRenderer;
class Registry;
} // namespace tg

class LetreiroRolante1 : public tg::Behaviour {
public:
    tg::Vec2 uvAnimationRate{0.05f, 0};
    tg::Vec2 uvOffset{0, 0};
    int materialIndex = 0;

    void Awake() override;
    void LateUpdate() override;

    static void registerType(tg::Registry& r);

private:
    tg::Handle<tg::MeshRenderer> renderer;
};
