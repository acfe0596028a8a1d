// Button widget: a click event with scene bindings and code listeners.
#pragma once
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/math.h"

namespace tg {

class Registry;

class Button : public Component {
public:
    bool interactable = true;
    // Replacing it (`onClick = Event()`) drops the scene's bindings and every listener.
    Event onClick;
    // Touch down on the button and the end of that touch, wherever it ends: for
    // controls that act while held, such as pedals.
    Event onPointerDown;
    Event onPointerUp;
    // Tints of the button's own image while pressed and while it cannot be pressed.
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // A press released over the button, or a script's click.
    void click();

    static void registerType(Registry& r);
};

} // namespace tg
