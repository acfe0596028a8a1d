// Show-once panel: the key is stored when the scene starts, so leaving without closing counts.
#include "ui/destruir_canvas.h"

#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"

using namespace tg;

// Destroys the panel if its key is already stored and otherwise makes it visible, then stores the
// key for the next visit. Without a store or a panel it returns early and writes nothing, so that
// visit does not count.
void DestruirCanvas::Start() {
    Prefs* store = world().service<Prefs>();
    CanvasGroup* panel = painel.get();
    if (!store || !panel)
        return;
    if (store->hasKey(chave))
        world().destroy(panel->gameObject());
    else
        panel->setAlpha(1);
    // Must follow the hasKey test; written earlier, the key would make even the first visit
    // destroy the panel.
    store->setString(chave, "");
    if (Button* close = fechar.get()) {
        // The listener holds its own copy of the handle, so closing does not depend on this
        // component.
        Handle<CanvasGroup> target = painel;
        close->onClick.addListener([target] {
            if (CanvasGroup* p = target.get())
                p->world().destroy(p->gameObject());
        });
    }
}

void DestruirCanvas::registerType(Registry& r) {
    r.behaviour<DestruirCanvas>("DestruirCanvas")
        .field("painel", &DestruirCanvas::painel)
        .field("fechar", &DestruirCanvas::fechar)
        .field("chave", &DestruirCanvas::chave);
}
