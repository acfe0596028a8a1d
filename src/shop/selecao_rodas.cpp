// Shows the chosen wheel set every frame; the choice is the class-wide wheel index.
#include "shop/selecao_rodas.h"

#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "state/data_game.h"

using namespace tg;

namespace {

struct WheelSet {
    int first, last;
};

// Sets 0 and 8 have seven wheels, the others six.
WheelSet wheelSet(int k) {
    if (k == 0)
        return {0, 6};
    if (k == 8)
        return {49, 55};
    return {7 + 6 * (k - 1), 12 + 6 * (k - 1)};
}

} // namespace

void SeleçaoRodas::Start() {
    Handle<SeleçaoRodas> self(this);
    if (GameObject* g = BotaoProximo.get())
        if (Button* b = g->getComponent<Button>())
            b->onClick.addListener([self] {
                if (SeleçaoRodas* s = self.get())
                    s->Proximo();
            });
    if (GameObject* g = BotaoAnterior.get())
        if (Button* b = g->getComponent<Button>())
            b->onClick.addListener([self] {
                if (SeleçaoRodas* s = self.get())
                    s->Anterior();
            });
}

void SeleçaoRodas::Update() {
    const int k = DataGame::RodasIndex;
    const int count = static_cast<int>(Rodas.size());
    auto show = [&](int i, bool on) {
        if (i < 0 || i >= count)
            return;
        if (GameObject* g = Rodas[i].get())
            g->setActive(on);
    };
    for (int i = 0; i < count; ++i)
        show(i, false);
    // An index off the list shows no wheel at all.
    if (k < 0 || k >= count)
        return;
    show(k, true);
    if (k > 8)
        return;
    WheelSet set = wheelSet(k);
    for (int i = set.first; i <= set.last; ++i)
        show(i, true);
    // Entry k, shown first, belongs to set 0 or 1 rather than to set k.
    if (k >= 1)
        show(k, false);
}

void SeleçaoRodas::Proximo() {
    DataGame::RodasIndex += 1;
}
void SeleçaoRodas::Anterior() {
    DataGame::RodasIndex -= 1;
}

void SeleçaoRodas::registerType(Registry& r) {
    r.behaviour<SeleçaoRodas>("SeleçaoRodas")
        .field("Rodas", &SeleçaoRodas::Rodas)
        .field("ValorRoda", &SeleçaoRodas::ValorRoda)
        .field("BotaoProximo", &SeleçaoRodas::BotaoProximo)
        .field("BotaoAnterior", &SeleçaoRodas::BotaoAnterior)
        .field("RodasLayout", &SeleçaoRodas::RodasLayout)
        .operation("Proximo", &SeleçaoRodas::Proximo)
        .operation("Anterior", &SeleçaoRodas::Anterior);
}
