// Button widget: a click event with scene bindings and code listeners.
#pragma once
#include "platform/core/component.h"
#include "platform/core/event.h"

namespace tg {

class Registry;

class Button : public Component {
public:
    bool interactable = true;
    Event onClick;

    // A press released over the button, or a script's click.
    void click();

    static void registerType(Registry& r);
};

// Text input field: what the player typed.
class InputField : public Component {
public:
    std::string text;
    int characterLimit = 0; // 0: no limit
    Event onEndEdit;

    void type(const std::string& s);

    static void registerType(Registry& r);
};

} // namespace tg
