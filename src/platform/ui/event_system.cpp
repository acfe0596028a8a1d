// Pointer and keyboard routing to the widgets.
#include "platform/ui/event_system.h"

#include <unordered_map>

#include "platform/ads/ads.h"
#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/device/device.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace tg {

// Turns each frame's pointer and keyboard input into widget actions. A press finds the topmost
// widget under the pointer, climbs to the nearest enabled control and remembers it; holding then
// moves a slider or marks a drag, and release decides whether it was a click. Typing goes to the
// focused field, which a press elsewhere, the return key or switching the field off ends. Handles
// to the pressed and focused widgets carry this state between frames and are cleared before
// listeners run, so a listener sees the touch or edit as already over.
void EventSystem::registerType(Registry& r) {
    r.component<EventSystem>("EventSystem")
        .field("pixelDragThreshold", &EventSystem::pixelDragThreshold);
}

namespace {

// A control catches the pointer here even when switched off, but handles() then passes over it, so
// the press climbs to an ancestor.
bool takesPointer(const GameObject& g) {
    if (const Image* i = g.getComponent<Image>(); i && i->enabled() && i->raycastTarget)
        return true;
    if (const Text* t = g.getComponent<Text>(); t && t->enabled() && t->raycastTarget)
        return true;
    return g.getComponent<Button>() || g.getComponent<Slider>() || g.getComponent<InputField>();
}

bool handles(const GameObject& g) {
    for (Component* c : std::initializer_list<Component*>{
             g.getComponent<Button>(), g.getComponent<Slider>(), g.getComponent<InputField>()})
        if (c && c->enabled())
            return true;
    return false;
}

// With several controls on one object the first enabled one decides, in the order button, slider,
// field.
bool interactable(const GameObject& g) {
    if (const Button* b = g.getComponent<Button>(); b && b->enabled())
        return b->interactable;
    if (const Slider* s = g.getComponent<Slider>(); s && s->enabled())
        return s->interactable;
    if (const InputField* f = g.getComponent<InputField>(); f && f->enabled())
        return f->interactable;
    return false;
}

struct Hit {
    GameObject* handler = nullptr;
    WidgetRect rect;
};

// The handler above the topmost widget under `point`; a press on a widget
// that cannot be pressed stops there and does not reach what lies below.
Hit hitAt(const World& world, Vec2 point, Vec2 screen) {
    GameObject* top = nullptr;
    std::unordered_map<const GameObject*, std::pair<WidgetRect, WidgetState>> seen;
    // Widgets come in drawing order, so the last match is the topmost. Every rectangle and state
    // is kept because the handler may be an ancestor that does not itself contain the point.
    forEachWidget(world, screen, [&](GameObject& g, const WidgetRect& r, const WidgetState& s) {
        seen[&g] = {r, s};
        if (s.blocksRaycasts && takesPointer(g) && r.contains(point))
            top = &g;
    });
    for (GameObject* g = top; g; g = g->parent()) {
        if (!handles(*g))
            continue;
        auto it = seen.find(g);
        // An object above the root canvas was never visited and so cannot handle the press; a
        // control disabled by itself or by a group ends the search instead of letting it climb
        // further.
        if (it == seen.end() || !it->second.second.interactable || !interactable(*g))
            return {};
        return {g, it->second.first};
    }
    return {};
}

} // namespace

GameObject* WidgetEvents::pressed() const {
    return pressed_.get();
}
InputField* WidgetEvents::focused() const {
    return focused_.get();
}

Vec2 WidgetEvents::screenOf(const World& world) {
    if (const Device* d = world.service<Device>())
        return Vec2(d->screenWidth, d->screenHeight);
    return {1280, 720};
}

GameObject* WidgetEvents::handlerAt(const World& world, Vec2 point) const {
    return hitAt(world, point, screenOf(world)).handler;
}

// Down, held and up are handled in that order, so a tap that starts and ends within one frame
// still presses and then releases.
void WidgetEvents::update(World& world) {
    for (InputField* f : fields_.items())
        f->refresh();
    if (InputField* f = focused_.get(); f && !f->isActiveAndEnabled())
        endEdit();
    const Input& in = world.input();
    // A full-screen advert covers the widgets: a held control lets go, and no touch reaches them.
    if (const Ads* ads = world.service<Ads>(); ads && ads->showing() != Ads::Showing::None) {
        if (GameObject* was = pressed_.get()) {
            // Cleared first, so onPointerUp fires once and not on every frame of the advert; no
            // click follows.
            pressed_ = nullptr;
            if (Button* b = was->getComponent<Button>())
                b->onPointerUp.invoke();
        }
        return;
    }
    if (in.pointerDown())
        press(world, in.pointer());
    if (in.pointerHeld() && pressed_)
        hold(world, in.pointer());
    if (in.pointerUp())
        release(world, in.pointer());
    if (focused_)
        type(world);
}

void WidgetEvents::press(World& world, Vec2 at) {
    Hit hit = hitAt(world, at, screenOf(world));
    pressed_ = hit.handler;
    pressedAt_ = at;
    dragging_ = false;
    InputField* field = hit.handler ? hit.handler->getComponent<InputField>() : nullptr;
    // Pressing the field that already has the focus leaves its caret alone; pressing anything
    // else, or nothing, ends the edit, and the old field's onEndEdit runs before the new one takes
    // the focus.
    if (field != focused_.get()) {
        endEdit();
        if (field)
            focus(field);
    }
    if (hit.handler && hit.handler->getComponent<Slider>())
        slide(world, at);
    if (Button* b = hit.handler ? hit.handler->getComponent<Button>() : nullptr)
        b->onPointerDown.invoke();
}

void WidgetEvents::hold(World& world, Vec2 at) {
    int threshold = 10;
    if (GameObject* es = world.find("EventSystem"))
        if (auto* settings = es->getComponent<EventSystem>())
            threshold = settings->pixelDragThreshold;
    // The distance must exceed the threshold: with 10, a move of (6, 8) is exactly 10 and still a
    // click, while (8, 8) is about 11.3 and a drag. Coming back does not undo it.
    if (!dragging_ && glm::distance(at, pressedAt_) > static_cast<float>(threshold))
        dragging_ = true;
    if (pressed_->getComponent<Slider>())
        slide(world, at);
}

// The button hears onPointerUp wherever the touch ends, and before any click. The click also needs
// no drag and the same handler under the pointer, looked up after those listeners have run.
void WidgetEvents::release(World& world, Vec2 at) {
    GameObject* was = pressed_.get();
    pressed_ = nullptr;
    Button* b = was ? was->getComponent<Button>() : nullptr;
    if (b)
        b->onPointerUp.invoke();
    if (!was || dragging_)
        return;
    if (b && handlerAt(world, at) == was)
        b->click();
}

void WidgetEvents::slide(World& world, Vec2 at) {
    GameObject* g = pressed_.get();
    Slider* s = g ? g->getComponent<Slider>() : nullptr;
    if (!s)
        return;
    forEachWidget(world, screenOf(world),
                  [&](GameObject& w, const WidgetRect& r, const WidgetState&) {
                      if (&w != g || r.size().x <= 0)
                          return;
                      // Going back into the slider's own space makes this work for scaled and
                      // rotated sliders. With min.x -100 and width 200, a local x of 50 gives
                      // 0.75; past the ends the value falls outside 0..1.
                      Vec2 local = Vec2(glm::inverse(r.toScreen) * glm::vec3(at, 1));
                      s->setNormalizedValue((local.x - r.min.x) / r.size().x);
                  });
}

void WidgetEvents::type(World& world) {
    InputField* f = focused_.get();
    const Input& in = world.input();
    if (in.backspace())
        f->backspace();
    if (!in.typedText().empty())
        f->type(in.typedText());
    if (in.pasteRequested())
        if (const Clipboard* c = world.service<Clipboard>())
            f->type(c->text());
    if (in.getKeyDown("left"))
        f->moveCaret(-1);
    if (in.getKeyDown("right"))
        f->moveCaret(1);
    // Comes last, so text typed in the same frame is in the field before onEndEdit reports it.
    if (in.getKeyDown("return"))
        endEdit();
}

// Does not fire onEndEdit for the field that loses the focus; press calls endEdit first for that.
void WidgetEvents::focus(InputField* field) {
    focused_ = field;
    if (field)
        field->setCaretPosition(static_cast<int>(field->text.size()));
    if (onTextInput)
        onTextInput(field != nullptr);
}

void WidgetEvents::endEdit() {
    InputField* f = focused_.get();
    // Cleared before the event, so a listener can focus another field without this call undoing
    // it.
    focused_ = nullptr;
    if (onTextInput)
        onTextInput(false);
    if (f)
        f->onEndEdit.invoke(Value(f->text));
}

// Drops the touch and the edit without firing onPointerUp or onEndEdit.
void WidgetEvents::sceneChanging(World&) {
    pressed_ = nullptr;
    focused_ = nullptr;
    dragging_ = false;
    if (onTextInput)
        onTextInput(false);
}

} // namespace tg
