// Timed scene change.
#include "ui/load.h"

#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/scene/scene_manager.h"

using namespace tg;

// Starts a single coroutine that waits TempoEsperar and then loads Cena.
void Load::Start() {
    startRoutine(Iniciar());
}

Routine Load::Iniciar() {
    co_await Wait(TempoEsperar);
    // The service is looked up after the wait; if there is none, the current scene simply stays.
    if (SceneManager* scenes = world().service<SceneManager>())
        scenes->loadScene(Cena);
}

void Load::registerType(Registry& r) {
    r.behaviour<Load>("Load").field("Cena", &Load::Cena).field("TempoEsperar", &Load::TempoEsperar);
}
