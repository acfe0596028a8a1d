// Puts one paint material, shared, on every body part.
#include "shop/set_material_manager.h"

#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"

using namespace tg;

void SetMaterialManager::SetColor(int index) {
    // The buttons pass valid indices; anything else changes nothing.
    if (index < 0 || index >= static_cast<int>(matIndex.size()))
        return;
    for (const auto& part : busPart) {
        GameObject* g = part.get();
        if (!g)
            continue;
        // Shared, not copied: the gloss sliders act on the material itself.
        if (MeshRenderer* mr = g->getComponent<MeshRenderer>())
            mr->setMaterial(matIndex[index], 0);
    }
}

void SetMaterialManager::registerType(Registry& r) {
    r.behaviour<SetMaterialManager>("SetMaterialManager")
        .field("matIndex", &SetMaterialManager::matIndex)
        .field("busPart", &SetMaterialManager::busPart)
        .operation("SetColor", &SetMaterialManager::SetColor);
}
