// Each button hands its address to the device's browser; the game keeps running.
#include "ui/webskinbau.h"

#include "platform/core/registry.h"
#include "ui/links.h"

using namespace tg;

void Webskinbau::btnOne() {
    links::open(*this, links::skinBau());
}
void Webskinbau::btnTwo() {
    links::open(*this, links::skinBau());
}

void Webskinbau::registerType(Registry& r) {
    r.behaviour<Webskinbau>("Webskinbau")
        .operation("btnOne", &Webskinbau::btnOne)
        .operation("btnTwo", &Webskinbau::btnTwo);
}
