// Images (with their fill and button tints) and texts (with the caret), in drawing order.
#include "platform/ui/widget_painter.h"

#include <cmath>

#include "platform/core/world.h"
#include "platform/render/ui_batch.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace tg {

namespace {

// Walks the widgets in drawing order and turns each enabled image into a textured quad and each
// enabled text into a text entry, both appended to the batch, so call order decides what covers
// what. Geometry is worked out in the widget's own y-up units and mapped to window pixels last,
// which carries rotation and scale along. Group alpha multiplies into both kinds, while button
// tints reach images only.
Color times(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

Color tintOf(const GameObject& g, const WidgetState& s, const WidgetEvents* events) {
    const Button* b = g.getComponent<Button>();
    if (!b || !b->enabled())
        return {1, 1, 1, 1};
    // Tested before the press, so a button disabled by itself or by a group above it shows the
    // disabled colour even while held.
    if (!b->interactable || !s.interactable)
        return b->disabledColor;
    if (events && events->pressed() == &g && !events->dragging())
        return b->pressedColor;
    return {1, 1, 1, 1};
}

void paintImage(const Image& img, const WidgetRect& r, Color color, UiBatch& batch) {
    Vec2 lo = r.min, hi = r.max;
    Vec2 uvLo{0, 1}, uvHi{1, 0}; // picture coordinates run down from the top
    if (img.type == Image::Type::Filled) {
        float f = img.fillAmount();
        // An empty fill adds no quad at all.
        if (f <= 0)
            return;
        bool fromStart = img.fillOrigin == Image::FillOrigin::Left;
        if (img.fillMethod == Image::FillMethod::Horizontal) {
            // The rectangle and its picture coordinates are cut by the same share, so the image is
            // cropped, not squeezed. At width 200 and fill 0.25, a left origin keeps the first 50
            // units with u from 0 to 0.25; otherwise the last 50 remain, with u from 0.75 to 1.
            float w = (hi.x - lo.x) * f;
            if (fromStart)
                hi.x = lo.x + w, uvHi.x = f;
            else
                lo.x = hi.x - w, uvLo.x = 1 - f;
        } else {
            float h = (hi.y - lo.y) * f;
            if (fromStart)
                hi.y = lo.y + h, uvHi.y = 1 - f;
            else
                lo.y = hi.y - h, uvLo.y = f;
        }
    }
    UiQuad q;
    // Corners run top left, top right, bottom right, bottom left, and the uvs below must keep that
    // order.
    q.corners[0] = r.screenPoint({lo.x, hi.y});
    q.corners[1] = r.screenPoint({hi.x, hi.y});
    q.corners[2] = r.screenPoint({hi.x, lo.y});
    q.corners[3] = r.screenPoint({lo.x, lo.y});
    q.uvs[0] = {uvLo.x, uvHi.y};
    q.uvs[1] = {uvHi.x, uvHi.y};
    q.uvs[2] = {uvHi.x, uvLo.y};
    q.uvs[3] = {uvLo.x, uvLo.y};
    q.color = color;
    q.texture = img.sprite;
    batch.add(q);
}

void paintText(const Text& text, const WidgetRect& r, float alpha, int caret, UiBatch& batch) {
    // An empty text still goes through when it has a caret to show.
    if (text.text().empty() && caret < 0)
        return;
    UiText t;
    t.text = text.text();
    // The mapped length of one unit along x is the pixels per unit, rotation included: at 1.5
    // pixels per unit, size 24 becomes 36.
    t.fontPixels = text.fontSize * glm::length(r.screenVector({1, 0}));
    t.color = text.color;
    t.color.a *= alpha;
    t.origin = r.screenPoint({r.min.x, r.max.y});
    t.axisX = r.screenVector({r.size().x, 0});
    t.axisY = r.screenVector({0, -r.size().y});
    auto a = static_cast<int>(text.alignment);
    // The anchors are declared in rows of three, so MiddleRight, 5, gives column 2 and row 1.
    // Reordering the enum would break this.
    t.alignX = a % 3;
    t.alignY = a / 3;
    t.wrap = text.wrap;
    t.caret = caret;
    batch.add(t);
}

} // namespace

void paintWidgets(const World& world, UiBatch& batch, const WidgetEvents* events) {
    const InputField* focused = events ? events->focused() : nullptr;
    // The caret blinks twice a second, on real time so that it blinks while the game is paused.
    bool caretOn = std::fmod(world.time().unscaledTime, 1.0) < 0.5;
    Vec2 screen{static_cast<float>(batch.width), static_cast<float>(batch.height)};
    forEachWidget(world, screen, [&](GameObject& g, const WidgetRect& r, const WidgetState& s) {
        if (s.alpha <= 0)
            return;
        if (const Image* img = g.getComponent<Image>(); img && img->enabled()) {
            Color c = times(img->color, tintOf(g, s, events));
            c.a *= s.alpha;
            paintImage(*img, r, c, batch);
        }
        if (const Text* text = g.getComponent<Text>(); text && text->enabled()) {
            bool withCaret = focused && caretOn && focused->textComponent.get() == text;
            paintText(*text, r, s.alpha, withCaret ? focused->caretPosition() : -1, batch);
        }
    });
}

} // namespace tg
