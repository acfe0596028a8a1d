// The drag threshold follows the screen width once, when the scene starts.
#include "camera/drag_sensitivity.h"

#include <cmath>

#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/device/device.h"
#include "platform/ui/event_system.h"

using namespace tg;

void DragSensitivity::Start() {
    GameObject* holder = world().find("EventSystem");
    EventSystem* events = holder ? holder->getComponent<EventSystem>() : nullptr;
    Device* device = world().service<Device>();
    // Without the event system or the device, the threshold keeps the value it had.
    if (!events || !device)
        return;
    float pixels = screenPercent / 100.0f * static_cast<float>(device->screenWidth);
    // Rounded up to whole pixels: 1.5 percent of a 1080-pixel width is 16.2, so the threshold
    // becomes 17.
    events->pixelDragThreshold = static_cast<int>(std::ceil(pixels));
}

void DragSensitivity::registerType(Registry& r) {
    r.behaviour<DragSensitivity>("DragSensitivity")
        .field("screenPercent", &DragSensitivity::screenPercent);
}
