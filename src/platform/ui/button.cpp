// Button model.
#include "platform/ui/button.h"

#include "platform/core/registry.h"
#include "platform/core/world.h"

namespace tg {

// Gates the button's click: a call while the button is not interactable, or not active and
// enabled, is dropped silently, otherwise onClick fires. The registered Click operation goes
// through the same checks.
void Button::click() {
    if (!interactable || !isActiveAndEnabled())
        return;
    onClick.invoke();
}

void Button::registerType(Registry& r) {
    r.component<Button>("Button")
        .field("interactable", &Button::interactable)
        .field("onClick", &Button::onClick)
        .field("onPointerDown", &Button::onPointerDown)
        .field("onPointerUp", &Button::onPointerUp)
        .field("pressedColor", &Button::pressedColor)
        .field("disabledColor", &Button::disabledColor)
        .operation("Click", &Button::click);
}

} // namespace tg
