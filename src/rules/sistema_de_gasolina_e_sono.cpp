// Fuel bar: fill, drain, colour.
#include "rules/sistema_de_gasolina_e_sono.h"

#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"

using namespace tg;

Color fuelColour(float level, Color verde, Color amarelo, Color vermelho, Color current) {
    Color c = current;
    if (level > 0.5f)
        c = verde;
    if (level <= 0.5f)
        c = amarelo;
    if (level <= 0.3f)
        c = vermelho;
    return c;
}

void SistemaDeGasolinaESono::Start() {
    if (Image* up = UPGasolina.get()) {
        // paintImage crops by the fill amount only for the Filled type; this setup makes the bar
        // shrink towards its left edge.
        up->type = Image::Type::Filled;
        up->fillMethod = Image::FillMethod::Horizontal;
        up->fillOrigin = Image::FillOrigin::Left;
    }
}

void SistemaDeGasolinaESono::Update() {
    Image* up = UPGasolina.get();
    Slider* level = controleDeGasolina.get();
    if (!up || !level)
        return;
    // The fill shows the level before this frame's drain, so it lags by one frame.
    up->setFillAmount(level->value());
    // Scaled by frame time, so the rate is per second; setValue clamps, which stops the drain at
    // the slider's lower bound.
    level->setValue(level->value() - variaçaoDeConsumo * time().deltaTime);
    up->color = fuelColour(level->value(), verde, amarelo, vermelho, up->color);
}

void SistemaDeGasolinaESono::registerType(Registry& r) {
    r.behaviour<SistemaDeGasolinaESono>("SistemaDeGasolinaESono")
        .field("UPGasolina", &SistemaDeGasolinaESono::UPGasolina)
        .field("DOWNGasolina", &SistemaDeGasolinaESono::DOWNGasolina)
        .field("controleDeGasolina", &SistemaDeGasolinaESono::controleDeGasolina)
        .field("verde", &SistemaDeGasolinaESono::verde)
        .field("amarelo", &SistemaDeGasolinaESono::amarelo)
        .field("vermelho", &SistemaDeGasolinaESono::vermelho)
        .field("variaçaoDeConsumo", &SistemaDeGasolinaESono::variaçaoDeConsumo);
}
