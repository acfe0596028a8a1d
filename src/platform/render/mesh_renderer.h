// Mesh renderer: a mesh drawn with one material per slot, shared or the renderer's own copy.
#pragma once
#include <memory>
#include <vector>

#include "platform/core/component.h"

namespace tg {

class Material;
class Mesh;
class Registry;

class MeshRenderer : public Component {
public:
    std::shared_ptr<Mesh> mesh;
    std::vector<std::shared_ptr<Material>> materials; // as the scene shares them, one per slot
    bool castShadows = true;
    bool receiveShadows = true;

    // This renderer's own copy of slot `index`, made on first use: changing it
    // leaves every other renderer of the shared material alone. Null past the slots.
    Material* material(int index = 0);
    // What slot `index` draws with (the own copy once there is one).
    std::shared_ptr<Material> sharedMaterial(int index = 0) const;
    // Puts `m` in slot `index` (growing the list), shared as it is.
    void setMaterial(std::shared_ptr<Material> m, int index = 0);

    void OnEnable() override;
    void OnDisable() override;
    static void registerType(Registry& r);

private:
    std::vector<bool> own_; // slots already copied for this renderer
};

} // namespace tg
