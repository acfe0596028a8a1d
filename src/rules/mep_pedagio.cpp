// Toll plaza barrier: the state the two volumes set, and the arm's approach to its target.
#include "rules/mep_pedagio.h"

#include <algorithm>
#include <string>

#include "platform/core/registry.h"
#include "platform/core/world.h"

using namespace tg;

bool MepPedagio::isVehicleTag(const std::string& tag) {
    for (const char* t : {"Player", "Player2", "AIBus"})
        if (tag == t)
            return true;
    return false;
}

void MepPedagio::Start() {
    if (GameObject* b = objBloqueio.get())
        b->setActive(false);
}

void MepPedagio::Update() {
    if (temVeiculoEsperando) {
        if (GameObject* b = objBloqueio.get())
            b->setActive(true);
        ehPraLiberar = true;
    }
    float angle = 0;
    if (veiculoAcabouDeSair) {
        if (GameObject* b = objBloqueio.get())
            b->setActive(false);
        ehPraLiberar = false;
    } else if (ehPraLiberar) {
        angle = grausGirar;
    }
    rotacaoAlvo = angleAxis(angle, kRight);
    Transform* arm = objetoPraRotacionar.get();
    if (!arm)
        return;
    // Covers a fixed share of what is left each frame: an exponential approach that never
    // overshoots.
    float t = std::clamp(tempoAnimacao * time().deltaTime, 0.0f, 1.0f);
    arm->setLocalRotation(glm::slerp(arm->localRotation(), rotacaoAlvo, t));
}

void MepPedagio::registerType(Registry& r) {
    r.behaviour<MepPedagio>("MepPedagio")
        .field("tempoAnimacao", &MepPedagio::tempoAnimacao)
        .field("grausGirar", &MepPedagio::grausGirar)
        .field("objBloqueio", &MepPedagio::objBloqueio)
        .field("objetoPraRotacionar", &MepPedagio::objetoPraRotacionar)
        .field("temVeiculoEsperando", &MepPedagio::temVeiculoEsperando)
        .field("veiculoAcabouDeSair", &MepPedagio::veiculoAcabouDeSair);
}
