// Light and render-settings registry entries.
#include "platform/render/light.h"

#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/render/material.h"

namespace tg {

void Light::registerType(Registry& r) {
    r.component<Light>("Light")
        .field("lightType", &Light::lightType)
        .field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("range", &Light::range)
        .field("spotAngle", &Light::spotAngle)
        .field("shadows", &Light::shadows);
}

RenderSettings* RenderSettings::of(const World& world) {
    for (RenderSettings* s : world.findObjectsOfType<RenderSettings>())
        if (s->enabled())
            return s;
    return nullptr;
}

void RenderSettings::registerType(Registry& r) {
    r.component<RenderSettings>("RenderSettings")
        .field("skybox", &RenderSettings::skybox)
        .field("ambientLight", &RenderSettings::ambientLight);
}

} // namespace tg
