// Text widget content; every change is reported to the world (headless runs print it).
#include "platform/ui/text.h"

#include "platform/core/registry.h"
#include "platform/core/world.h"

namespace tg {

void Text::setText(const std::string& s) {
    if (s == text_)
        return;
    text_ = s;
    World& w = world();
    if (w.onTextChanged && gameObject()->activeInHierarchy())
        w.onTextChanged(*gameObject(), text_);
}

void Text::registerType(Registry& r) {
    r.component<Text>("Text")
        .field("text", &Text::text_)
        .field("fontSize", &Text::fontSize)
        .field("color", &Text::color)
        .field("alignment", &Text::alignment)
        .field("wrap", &Text::wrap)
        .field("raycastTarget", &Text::raycastTarget);
}

} // namespace tg
