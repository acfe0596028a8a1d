// Pause: time scale 0 stops waits, timers and physics; the store still commits on real time.
#include "ui/pausa.h"

#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/core/world.h"

using namespace tg;

// Pauses and resumes the game through the world's time scale, with pausado_ recording which state
// holds. Update turns key presses into AlternarPausa, which picks Pausar or Continuar; Start and
// those two keep the panel in line with the flag.
void Pausa::Start() {
    if (GameObject* p = painel.get())
        p->setActive(pausado_);
}

void Pausa::Update() {
    if (input().getKeyDown("p") || input().getKeyDown("pad_start"))
        AlternarPausa();
}

void Pausa::Pausar() {
    // A second pause would save the scale of 0 as the one to return to.
    if (pausado_)
        return;
    pausado_ = true;
    // Read before the scale is zeroed, so that resuming can bring back a slowed game, such as one
    // at 0.5.
    escalaAntes_ = world().time().timeScale;
    world().time().timeScale = 0;
    if (GameObject* p = painel.get())
        p->setActive(true);
    log().info("Pausado");
}

void Pausa::Continuar() {
    if (!pausado_)
        return;
    pausado_ = false;
    // If the scale was already 0 when the pause began, resuming sets 1 so that time runs again.
    world().time().timeScale = escalaAntes_ > 0 ? escalaAntes_ : 1;
    if (GameObject* p = painel.get())
        p->setActive(false);
}

void Pausa::AlternarPausa() {
    if (pausado_)
        Continuar();
    else
        Pausar();
}

void Pausa::OnDestroy() {
    // Leaving the scene while paused must not freeze the next one.
    if (pausado_)
        world().time().timeScale = escalaAntes_ > 0 ? escalaAntes_ : 1;
}

void Pausa::registerType(Registry& r) {
    r.behaviour<Pausa>("Pausa")
        .field("painel", &Pausa::painel)
        .operation("Pausar", &Pausa::Pausar)
        .operation("Continuar", &Pausa::Continuar)
        .operation("AlternarPausa", &Pausa::AlternarPausa);
}
