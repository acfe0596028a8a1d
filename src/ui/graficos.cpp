// Quality buttons: GraficosN sets level N - 1, every setting of it at once.
#include "ui/graficos.h"

#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/render/renderer.h"

using namespace tg;

// Passes a fixed quality level from each button method to the world's Renderer through one shared
// helper. With no Renderer service a press does nothing.
void graficos::level(int n) {
    if (Renderer* renderer = world().service<Renderer>())
        renderer->setQualityLevel(n);
}

void graficos::Graficos1() {
    level(0);
}
void graficos::Graficos2() {
    level(1);
}
void graficos::Graficos3() {
    level(2);
}
void graficos::Graficos4() {
    level(3);
}
void graficos::Graficos5() {
    level(4);
}
void graficos::Graficos6() {
    level(5);
}

// Each level has its own operation without arguments, and the helper that takes a number is not
// registered. A further level therefore needs both a new method and a new entry here.
void graficos::registerType(Registry& r) {
    r.behaviour<graficos>("graficos")
        .operation("Graficos1", &graficos::Graficos1)
        .operation("Graficos2", &graficos::Graficos2)
        .operation("Graficos3", &graficos::Graficos3)
        .operation("Graficos4", &graficos::Graficos4)
        .operation("Graficos5", &graficos::Graficos5)
        .operation("Graficos6", &graficos::Graficos6);
}
