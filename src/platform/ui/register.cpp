// Widget types for the registry.
#include "platform/ui/register.h"

#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace tg {
// Passes the registry to each widget type's own registerType, where the type's registered names
// and members are listed. A widget type left out of this list is not registered by this function,
// even if it has a registerType.
void registerWidgetTypes(Registry& r) {
    Canvas::registerType(r);
    RectTransform::registerType(r);
    Text::registerType(r);
    Image::registerType(r);
    Button::registerType(r);
    InputField::registerType(r);
    Slider::registerType(r);
    CanvasGroup::registerType(r);
    EventSystem::registerType(r);
}
} // namespace tg
