// Shows the chosen vehicle's model on the driving rig and hides the others.
#include "shop/veiculo_escolhido.h"

#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/render/mesh_renderer.h"
#include "state/data_game.h"

using namespace tg;

void VeiculoEscolhido::Start() {
    const int k = DataGame::SelectionIndexCar;
    bool other = false;
    for (int i = 0; i < static_cast<int>(Veiculos.size()); ++i) {
        GameObject* model = Veiculos[i].get();
        if (!model)
            continue;
        model->setActive(i == k);
        other = other || i == k;
    }
    // An index off the list, or an empty entry, keeps the rig's own look.
    if (MeshRenderer* own = Padrao.get())
        own->setEnabled(!other);
    for (const auto& h : SoComPadrao)
        if (GameObject* g = h.get())
            g->setActive(!other);
}

void VeiculoEscolhido::registerType(Registry& r) {
    r.behaviour<VeiculoEscolhido>("VeiculoEscolhido")
        .field("Veiculos", &VeiculoEscolhido::Veiculos)
        .field("Padrao", &VeiculoEscolhido::Padrao)
        .field("SoComPadrao", &VeiculoEscolhido::SoComPadrao);
}
