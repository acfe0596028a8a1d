// P (or the pad's Start) stops the game's clock and shows the pause panel; again resumes.
#pragma once
#include "platform/core/component.h"

namespace tg {
class GameObject;
class Registry;
} // namespace tg

class Pausa : public tg::Behaviour {
public:
    tg::Handle<tg::GameObject> painel; // the "Pausado" panel, shown while paused

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Pausar();
    void Continuar();
    void AlternarPausa();
    bool pausado() const { return pausado_; }

    static void registerType(tg::Registry& r);

private:
    bool pausado_ = false;
    float escalaAntes_ = 1;
};
