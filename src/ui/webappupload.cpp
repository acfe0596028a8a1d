// Each button hands its address to the device's browser; the game keeps running.
#include "ui/webappupload.h"

#include "platform/core/registry.h"
#include "ui/links.h"

using namespace tg;

void Webappupload::btnOne() {
    links::open(*this, links::appSkins());
}
void Webappupload::btnTwo() {
    links::open(*this, links::appSkins());
}

void Webappupload::registerType(Registry& r) {
    r.behaviour<Webappupload>("Webappupload")
        .operation("btnOne", &Webappupload::btnOne)
        .operation("btnTwo", &Webappupload::btnTwo);
}
