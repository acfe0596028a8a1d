// Scene buttons.
#include "ui/menu.h"

#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/scene/scene_manager.h"

using namespace tg;

// Passes the given scene name unchanged to the world's SceneManager, and does nothing when that
// service is absent.
void Menu::ChangeScene(const std::string& value) {
    if (SceneManager* scenes = world().service<SceneManager>())
        scenes->loadScene(value);
}

void Menu::registerType(Registry& r) {
    r.behaviour<Menu>("Menu").operation("ChangeScene", &Menu::ChangeScene);
}
