// Gloss and metallic sliders on the paint material.
#include "shop/brilho_material.h"

#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/render/material.h"
#include "platform/ui/slider.h"

using namespace tg;

// Every slider starts at the gloss, whichever property it drives: setting it raises its
// change event, so a metallic slider writes that gloss into "_Metallic" at once.
void BrilhoMaterial::Start() {
    Material* m = material.get();
    if (!m)
        return;
    m->setShader(Shader::find("Standard"));
    value = m->getFloat("_Glossiness");
    if (Slider* s = slider.get())
        s->setValue(value);
}

void BrilhoMaterial::aplicar(const char* property) {
    Slider* s = slider.get();
    Material* m = material.get();
    if (!s || !m)
        return;
    value = s->value();
    m->setShader(Shader::find("Standard"));
    m->setFloat(property, value);
}

void BrilhoMaterial::SetValue(float) {
    aplicar("_Metallic");
}
void BrilhoMaterial::ValueBrilho(float) {
    aplicar("_Glossiness");
}

void BrilhoMaterial::registerType(Registry& r) {
    r.behaviour<BrilhoMaterial>("BrilhoMaterial")
        .field("material", &BrilhoMaterial::material)
        .field("value", &BrilhoMaterial::value)
        .field("slider", &BrilhoMaterial::slider)
        .operation("SetValue", &BrilhoMaterial::SetValue)
        .operation("ValueBrilho", &BrilhoMaterial::ValueBrilho);
}
