// Button and text field models.
#include "platform/ui/button.h"

#include "platform/core/world.h"

namespace tg {

void Button::click() {
    if (!interactable || !isActiveAndEnabled()) return;
    onClick.invoke();
}

void Button::registerType(Registry& r) {
    r.component<Button>("Button")
        .field("interactable", &Button::interactable)
        .field("onClick", &Button::onClick)
        .operation("Click", &Button::click);
}

void InputField::type(const std::string& s) {
    text += s;
    if (characterLimit > 0 && static_cast<int>(text.size()) > characterLimit) text.resize(characterLimit);
}

void InputField::registerType(Registry& r) {
    r.component<InputField>("InputField")
        .field("text", &InputField::text)
        .field("characterLimit", &InputField::characterLimit)
        .field("onEndEdit", &InputField::onEndEdit);
}

} // namespace tg
