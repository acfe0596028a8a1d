// Mesh renderer model: shared materials and the renderer's own copies.
#include "platform/render/mesh_renderer.h"

#include "platform/core/registry.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"

namespace tg {

// Gives out either whatever material a slot holds or, on first request through material(), a copy
// of the renderer's own put in that slot. own_ marks the slots already copied, so later calls
// return the same object, and setMaterial clears the mark so the next material() copies again.
Material* MeshRenderer::material(int index) {
    if (index < 0 || index >= static_cast<int>(materials.size()))
        return nullptr;
    own_.resize(materials.size(), false);
    if (!own_[index]) {
        // An empty slot gets a fresh default material, so an index in range does not yield null.
        materials[index] =
            materials[index] ? materials[index]->instance() : std::make_shared<Material>();
        own_[index] = true;
    }
    return materials[index].get();
}

// Once material() has run for this slot, this is the renderer's own copy.
std::shared_ptr<Material> MeshRenderer::sharedMaterial(int index) const {
    if (index < 0 || index >= static_cast<int>(materials.size()))
        return nullptr;
    return materials[index];
}

void MeshRenderer::setMaterial(std::shared_ptr<Material> m, int index) {
    if (index < 0)
        return;
    // Index 2 on an empty list makes three slots, the first two null.
    if (index >= static_cast<int>(materials.size()))
        materials.resize(index + 1);
    own_.resize(materials.size(), false);
    materials[index] = std::move(m);
    own_[index] = false;
}

// Drawn while switched on: the renderer keeps it in its list.
void MeshRenderer::OnEnable() {
    if (RenderLists* l = Renderer::listsOf(world()))
        l->meshes.join(this);
}

void MeshRenderer::OnDisable() {
    if (RenderLists* l = Renderer::listsOf(world()))
        l->meshes.leave(this);
}

void MeshRenderer::registerType(Registry& r) {
    r.component<MeshRenderer>("MeshRenderer")
        .field("mesh", &MeshRenderer::mesh)
        .field("materials", &MeshRenderer::materials)
        .field("castShadows", &MeshRenderer::castShadows)
        .field("receiveShadows", &MeshRenderer::receiveShadows);
}

} // namespace tg
