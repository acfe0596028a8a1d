// The sky's rotation grows with the game time and never wraps.
#include "camera/game_managers.h"

#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/render/light.h"
#include "platform/render/material.h"

using namespace tg;

void GameManagers::Update() {
    RenderSettings* settings = RenderSettings::of(world());
    if (!settings || !settings->skybox)
        return;
    // Worked out from the total time instead of added up per frame, so the frame rate does not
    // matter: speed 2 after 30 s gives 60.
    settings->skybox->setFloat("_Rotation", static_cast<float>(time().time) * skyboxspeed);
}

void GameManagers::registerType(Registry& r) {
    r.behaviour<GameManagers>("GameManagers").field("skyboxspeed", &GameManagers::skyboxspeed);
}
