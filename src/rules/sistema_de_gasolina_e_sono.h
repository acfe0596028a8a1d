// Fuel bar: a slider holds the level, which drains with game time; a filled image shows it in
// colour.
#pragma once
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace tg {
class Image;
class Registry;
class Slider;
} // namespace tg

class SistemaDeGasolinaESono : public tg::Behaviour {
public:
    tg::Handle<tg::Image> UPGasolina;
    tg::Handle<tg::Image> DOWNGasolina; // the bar's lower layer; left alone
    tg::Handle<tg::Slider> controleDeGasolina;
    tg::Color verde{0, 1, 0, 1};
    tg::Color amarelo{1, 235 / 255.0f, 4 / 255.0f, 1};
    tg::Color vermelho{1, 0, 0, 1};
    float variaçaoDeConsumo = 0.01f; // per second of game time

    void Start() override;
    void Update() override;

    static void registerType(tg::Registry& r);
};

// The bar colour for a level: tested in order, the last match wins.
tg::Color fuelColour(float level, tg::Color verde, tg::Color amarelo, tg::Color vermelho,
                     tg::Color current);
