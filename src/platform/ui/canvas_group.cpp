// Widget group opacity.
#include "platform/ui/canvas_group.h"

#include <algorithm>

#include "platform/core/registry.h"

namespace tg {

// Keeps a group's opacity within 0..1. The registered alpha field is bound past setAlpha, so Awake
// passes the stored value through it.
void CanvasGroup::setAlpha(float a) {
    alpha_ = std::clamp(a, 0.0f, 1.0f);
}

void CanvasGroup::registerType(Registry& r) {
    r.component<CanvasGroup>("CanvasGroup")
        .field("alpha", &CanvasGroup::alpha_)
        .field("interactable", &CanvasGroup::interactable)
        .field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

} // namespace tg
