// The chase rig: follows the player's vehicle a little behind in time and swings with its heading.
#pragma once
#include "platform/core/component.h"

namespace tg {
class Registry;
class Transform;
} // namespace tg

// Put the cameras under this object at their offsets (behind and above); the object itself
// follows the vehicle's position and heading (its turn about the vertical only, so the view
// does not pitch or roll with the chassis), each eased with its own time constant.
class CameraSeguir : public tg::Behaviour {
public:
    tg::Handle<tg::Transform> alvo; // none: the object tagged "Player"
    float atrasoPosicao = 0.08f;    // seconds for the position to close 63% of its gap
    float atrasoRotacao = 0.35f;    // the same for the heading
    float distanciaSalto = 60;      // metres: a tow or a teleport farther than this is jumped

    void Start() override;
    void LateUpdate() override;
    // The rig's heading in degrees about the vertical, 0 along +z.
    float rumo() const { return rumo_; }

    static void registerType(tg::Registry& r);

private:
    tg::Transform* target();
    void snap(tg::Transform& t);
    float rumo_ = 0;
    bool started_ = false;
};
