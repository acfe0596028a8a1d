// An open/close toggle: a button turns a part towards one of two poses and sets a sound's volume.
#pragma once
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace tg {
class AudioSource;
class Button;
class Registry;
} // namespace tg

class botaotest : public tg::Behaviour {
public:
    bool aberto1 = false;
    tg::Handle<tg::Button> yourButton;
    tg::Vec3 rotacAberto{0, 0, 0};
    tg::Vec3 rotacFechado{0, 0, 0};
    tg::Handle<tg::AudioSource> som;
    float volumeFechado = 0;
    float volumeAberto = 1;

    void Start() override;
    void Update() override;
    void TaskOnClick();

    static void registerType(tg::Registry& r);
};
