// Back key: quit, then the log line.
#include "ui/exit_app.h"

#include "platform/core/registry.h"
#include "platform/core/world.h"

using namespace tg;

void ExitApp::Update() {
    if (!input().getKeyDown("escape"))
        return;
    world().requestQuit();
    log().info("Quit app");
}

void ExitApp::registerType(Registry& r) {
    r.behaviour<ExitApp>("ExitApp");
}
