// The quit button: the engine commits the store before the game ends.
#include "ui/application_manager.h"

#include "platform/core/registry.h"
#include "platform/core/world.h"

using namespace tg;

void ApplicationManager::Quit() {
    world().requestQuit();
}

void ApplicationManager::registerType(Registry& r) {
    r.behaviour<ApplicationManager>("ApplicationManager")
        .operation("Quit", &ApplicationManager::Quit);
}
