// Widget types for the registry.
#include "platform/ui/register.h"

#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace tg {
void registerUiTypes(Registry& r) {
    Text::registerType(r);
    Button::registerType(r);
    InputField::registerType(r);
}
} // namespace tg
