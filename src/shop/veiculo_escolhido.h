// The driving scene's look of the vehicle chosen in the garage, on the one driving rig.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace tg {
class GameObject;
class MeshRenderer;
class Registry;
} // namespace tg

class VeiculoEscolhido : public tg::Behaviour {
public:
    // One model a vehicle, by the garage's index; an empty entry is the rig's own look.
    std::vector<tg::Handle<tg::GameObject>> Veiculos;
    tg::Handle<tg::MeshRenderer> Padrao; // the rig's own look, off while another is chosen
    // What fits the rig's own look only (the truck's accessories): off with it.
    std::vector<tg::Handle<tg::GameObject>> SoComPadrao;

    void Start() override;

    static void registerType(tg::Registry& r);
};
