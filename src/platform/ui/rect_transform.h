// Canvas and widget placement: anchors and pivots in a 1280 x 720 reference that scales with the
// window.
#pragma once
#include <functional>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace tg {

class GameObject;
class Registry;
class World;

// The root of a widget tree; widgets are its descendants.
class Canvas : public Component {
public:
    Vec2 referenceResolution{1280, 720};
    float matchWidthOrHeight = 0.5f; // 0: follow the width, 1: the height
    int sortingOrder = 0;            // higher canvases draw on top

    // Window pixels per reference unit on a screen of that size.
    float scaleFactor(Vec2 screen) const;

    void OnEnable() override;
    void OnDisable() override;
    static void registerType(Registry& r);
};

// Where a widget sits in its parent's rectangle. Its offset from the anchors
// (the anchored position) is the object's local position, x and y, y up;
// rotation about z and the x, y scale turn and size it about the pivot.
// A widget without one fills its parent.
class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f}; // fractions of the parent, from its bottom left
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};   // fractions of this rectangle
    Vec2 sizeDelta{100, 100}; // size beyond the anchors' span, reference units

    Vec2 anchoredPosition() const;
    void setAnchoredPosition(Vec2 p);

    static void registerType(Registry& r);
};

// A widget's rectangle: `min` and `max` about its pivot in its own units
// (y up), and the map from those units to window pixels (y down).
struct WidgetRect {
    glm::mat3 toScreen{1};
    Vec2 min{0}, max{0};

    Vec2 screenPoint(Vec2 local) const { return Vec2(toScreen * glm::vec3(local, 1)); }
    Vec2 screenVector(Vec2 local) const { return Vec2(toScreen * glm::vec3(local, 0)); }
    bool contains(Vec2 screen) const;
    Vec2 size() const { return max - min; }
};

// What a widget inherits from the groups above it.
struct WidgetState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

// Every switched-on object under a canvas, in drawing order (canvases by
// sorting order, parents before children), with its rectangle on a screen of `screen` pixels.
void forEachWidget(
    const World& world, Vec2 screen,
    const std::function<void(GameObject&, const WidgetRect&, const WidgetState&)>& visit);

} // namespace tg
