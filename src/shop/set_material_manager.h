// Paint buttons: the chosen paint material on every body part.
#pragma once
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace tg {
class GameObject;
class Material;
class Registry;
} // namespace tg

class SetMaterialManager : public tg::Behaviour {
public:
    std::vector<std::shared_ptr<tg::Material>> matIndex; // the paints on offer
    std::vector<tg::Handle<tg::GameObject>> busPart;     // body parts, each with a mesh renderer

    void SetColor(int index);

    static void registerType(tg::Registry& r);
};
