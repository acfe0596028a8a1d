// Each button hands its address to the device's browser; the game keeps running.
#include "ui/webfacenew.h"

#include "platform/core/registry.h"
#include "ui/links.h"

using namespace tg;

// Connects buttons to web addresses: registerType publishes the methods as named operations, and
// each one fetches its address from links and passes it, with this behaviour, to links::open. No
// state is kept, so presses can come in any order.
void Webfacenew::FACEBOOK() {
    links::open(*this, links::facebook());
}
void Webfacenew::YOUTUBE() {
    links::open(*this, links::youtube());
}
void Webfacenew::INSTAGRAM() {
    links::open(*this, links::instagram());
}
void Webfacenew::GPWHATS() {
    links::open(*this, links::grupo());
}
void Webfacenew::BASESKINS() {
    links::open(*this, links::baseSkins());
}

void Webfacenew::registerType(Registry& r) {
    // Scene bindings find an operation by its string, so renaming one means changing the scenes
    // too.
    r.behaviour<Webfacenew>("Webfacenew")
        .operation("FACEBOOK", &Webfacenew::FACEBOOK)
        .operation("YOUTUBE", &Webfacenew::YOUTUBE)
        .operation("INSTAGRAM", &Webfacenew::INSTAGRAM)
        .operation("GPWHATS", &Webfacenew::GPWHATS)
        .operation("BASESKINS", &Webfacenew::BASESKINS);
}
