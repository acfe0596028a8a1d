// The widgets' side of input: presses, clicks, drags and typing, with a drag threshold in pixels.
#pragma once
#include <functional>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/kept_list.h"
#include "platform/core/math.h"
#include "platform/core/system.h"

namespace tg {

class GameObject;
class InputField;
class Registry;
class World;

// The scene's settings for the widgets' input; one, named "EventSystem", per scene.
class EventSystem : public Component {
public:
    // How far a press may move, in window pixels, before it counts as a drag
    // (a drag is not a click).
    int pixelDragThreshold = 10;

    static void registerType(Registry& r);
};

// Runs before the behaviours' Update: the pointer (mouse clicks stand in for
// touches) goes to the top widget under it and bubbles up to the nearest
// button, slider or text field; the focused field takes typed text.
class WidgetEvents : public System {
public:
    void update(World& world) override;
    void sceneChanging(World&) override;

    GameObject* pressed() const;
    InputField* focused() const;
    bool dragging() const { return dragging_; }
    // The button, slider or field that would take a press at `point`, or null.
    GameObject* handlerAt(const World& world, Vec2 point) const;
    // The screen the widgets are laid out on: the device's.
    static Vec2 screenOf(const World& world);

    // The switched-on text fields, in scene order; each joins and leaves as it switches.
    KeptList<InputField>& fields() { return fields_; }

    void focus(InputField* field);
    void endEdit();
    // The phone's on-screen keyboard follows the focus; the window connects it.
    std::function<void(bool)> onTextInput;

private:
    void press(World& world, Vec2 at);
    void hold(World& world, Vec2 at);
    void release(World& world, Vec2 at);
    void type(World& world);
    void slide(World& world, Vec2 at);

    KeptList<InputField> fields_;
    Handle<GameObject> pressed_;
    Handle<InputField> focused_;
    Vec2 pressedAt_{0};
    bool dragging_ = false;
};

} // namespace tg
