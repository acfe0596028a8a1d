// Light and render-settings registry entries.
#include "platform/render/light.h"

#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"

namespace tg {

// Drawn while switched on: the renderer keeps it in its list.
void Light::OnEnable() {
    // A world without render lists gives null, and the light then joins nothing.
    if (RenderLists* l = Renderer::listsOf(world()))
        l->lights.join(this);
}

void Light::OnDisable() {
    // Undoes the join in OnEnable, so the list does not keep a pointer to a light that is off.
    if (RenderLists* l = Renderer::listsOf(world()))
        l->lights.leave(this);
}

void Light::registerType(Registry& r) {
    // Each name is a string separate from the member pointer, so renaming a member leaves the
    // registered name as it was.
    r.component<Light>("Light")
        .field("lightType", &Light::lightType)
        .field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("range", &Light::range)
        .field("spotAngle", &Light::spotAngle)
        .field("shadows", &Light::shadows);
}

// Drawn while switched on: the renderer keeps it in its list.
void RenderSettings::OnEnable() {
    if (RenderLists* l = Renderer::listsOf(world()))
        l->settings.join(this);
}

void RenderSettings::OnDisable() {
    // Once this has left, of() moves on to the next entry, or to null if none is left.
    if (RenderLists* l = Renderer::listsOf(world()))
        l->settings.leave(this);
}

RenderSettings* RenderSettings::of(const World& world) {
    const RenderLists* l = Renderer::listsOf(world);
    // With several settings switched on, the one at the front of the list wins. Null covers both a
    // world without lists and an empty list, so callers must check.
    return l && !l->settings.empty() ? l->settings.items().front() : nullptr;
}

void RenderSettings::registerType(Registry& r) {
    r.component<RenderSettings>("RenderSettings")
        .field("skybox", &RenderSettings::skybox)
        .field("ambientLight", &RenderSettings::ambientLight)
        .field("fog", &RenderSettings::fog)
        .field("fogColor", &RenderSettings::fogColor)
        .field("fogStartDistance", &RenderSettings::fogStartDistance, Range{0, 100000})
        .field("fogEndDistance", &RenderSettings::fogEndDistance, Range{0.1f, 100000});
}

} // namespace tg
