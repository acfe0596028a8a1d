// Each button hands its address to the device's browser; the game keeps running.
#include "ui/webskinfruta.h"

#include "platform/core/registry.h"
#include "ui/links.h"

using namespace tg;

void Webskinfruta::btnOne() {
    links::open(*this, links::skinFruta());
}
void Webskinfruta::btnTwo() {
    links::open(*this, links::skinFruta());
}

void Webskinfruta::registerType(Registry& r) {
    r.behaviour<Webskinfruta>("Webskinfruta")
        .operation("btnOne", &Webskinfruta::btnOne)
        .operation("btnTwo", &Webskinfruta::btnTwo);
}
