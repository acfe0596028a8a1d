// What the widgets hand the renderer each frame: quads and texts in window pixels, in drawing
// order.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace tg {

class Texture;

struct UiQuad {
    Vec2 corners[4]; // window pixels from the top left: top left, top right, bottom right, bottom
                     // left
    Vec2 uvs[4];     // picture coordinates from its top left
    Color color;
    std::shared_ptr<Texture> texture; // null: plain colour
};

struct UiText {
    std::string text;
    float fontPixels = 24;
    Color color;
    Vec2 origin;       // the box's top left, window pixels
    Vec2 axisX, axisY; // the box's sides (rotated and scaled with the widget)
    int alignX = 0;    // 0 left, 1 centre, 2 right
    int alignY = 0;    // 0 top, 1 middle, 2 bottom
    bool wrap = true;
    int caret = -1; // byte index of a caret to draw, -1 none
};

struct UiItem {
    enum class Kind { Quad, Text } kind = Kind::Quad;
    UiQuad quad;
    UiText text;
};

struct UiBatch {
    int width = 0, height = 0; // the window's pixels
    std::vector<UiItem> items;
    void add(const UiQuad& q) { items.push_back({UiItem::Kind::Quad, q, {}}); }
    void add(const UiText& t) { items.push_back({UiItem::Kind::Text, {}, t}); }
};

} // namespace tg
