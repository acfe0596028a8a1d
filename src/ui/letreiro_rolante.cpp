// The sign's offset grows every frame, drawn or not, and never wraps.
#include "ui/letreiro_rolante.h"

#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"

using namespace tg;

void LetreiroRolante1::Awake() {
    renderer = getComponent<MeshRenderer>();
}

void LetreiroRolante1::LateUpdate() {
    uvOffset += uvAnimationRate * time().deltaTime;
    MeshRenderer* r = renderer.get();
    if (!r || !r->enabled())
        return;
    // The renderer's own copy, so other signs of the same material keep still.
    if (Material* m = r->material(materialIndex))
        m->setTextureOffset("_MainTex", uvOffset);
}

void LetreiroRolante1::registerType(Registry& r) {
    r.behaviour<LetreiroRolante1>("LetreiroRolante1")
        .field("uvAnimationRate", &LetreiroRolante1::uvAnimationRate)
        .field("materialIndex", &LetreiroRolante1::materialIndex);
}
