// Widget layout: from the canvas down, each rectangle placed in its parent's by anchors and pivot.
#include "platform/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/render/renderer.h"
#include "platform/ui/canvas_group.h"

namespace tg {

// Lays out the widgets and hands each one to a visitor with its rectangle and inherited group
// state. forEachWidget sorts the outermost canvases, gives each a root rectangle in reference
// units, and walks its tree parent first, placing every child inside its parent. Rectangles stay
// in local units beside a matrix to window pixels, so hit tests work by inverting that matrix.
// Later visits lie on top, which pointer routing relies on.
float Canvas::scaleFactor(Vec2 screen) const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0)
        return 1;
    // Blending logarithms makes doubling and halving cancel out. With reference 800x600 and screen
    // 1600x300, the logs are 1 and -1: match 0 gives 2, match 1 gives 0.5, and match 0.5 gives 1.
    float logW = std::log2(screen.x / referenceResolution.x),
          logH = std::log2(screen.y / referenceResolution.y);
    return std::exp2(logW + (logH - logW) * std::clamp(matchWidthOrHeight, 0.0f, 1.0f));
}

// Drawn while switched on: the renderer keeps it in its list.
void Canvas::OnEnable() {
    if (RenderLists* l = Renderer::listsOf(world()))
        l->canvases.join(this);
}

void Canvas::OnDisable() {
    if (RenderLists* l = Renderer::listsOf(world()))
        l->canvases.leave(this);
}

void Canvas::registerType(Registry& r) {
    r.component<Canvas>("Canvas")
        .field("referenceResolution", &Canvas::referenceResolution)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .field("sortingOrder", &Canvas::sortingOrder);
}

Vec2 RectTransform::anchoredPosition() const {
    return Vec2(transform().localPosition());
}

// The position is stored in the transform's x and y; z is carried over unchanged.
void RectTransform::setAnchoredPosition(Vec2 p) {
    Vec3 old = transform().localPosition();
    transform().setLocalPosition({p.x, p.y, old.z});
}

void RectTransform::registerType(Registry& r) {
    r.component<RectTransform>("RectTransform")
        .field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("sizeDelta", &RectTransform::sizeDelta);
}

// The point is taken into the rectangle's own space, so rotated widgets test correctly; the edges
// count as inside.
bool WidgetRect::contains(Vec2 screen) const {
    glm::mat3 inv = glm::inverse(toScreen);
    Vec2 p = Vec2(inv * glm::vec3(screen, 1));
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
}

namespace {

using Visit = std::function<void(GameObject&, const WidgetRect&, const WidgetState&)>;

glm::mat3 translate2(Vec2 t) {
    glm::mat3 m(1);
    // glm matrices are stored by column, so the third column holds the translation.
    m[2] = glm::vec3(t, 1);
    return m;
}

// The child's rectangle inside its parent's.
WidgetRect place(const GameObject& g, const WidgetRect& parent) {
    const RectTransform* rt = g.getComponent<RectTransform>();
    // An object without a RectTransform fills its parent and pivots at the centre.
    Vec2 aMin = rt ? rt->anchorMin : Vec2(0), aMax = rt ? rt->anchorMax : Vec2(1);
    Vec2 pivot = rt ? rt->pivot : Vec2(0.5f), delta = rt ? rt->sizeDelta : Vec2(0);
    Vec2 span = parent.size();
    Vec2 lo = parent.min + aMin * span, hi = parent.min + aMax * span;
    // sizeDelta adds to the anchored span. In a parent 200 wide with a centred pivot, anchors 0
    // and 1 with delta -20 give 180, inset 10 on each side; both anchors at 0.5 with delta 50 give
    // 50, centred at 100.
    Vec2 size = hi - lo + delta;
    const Transform& t = g.transform();
    Vec2 at = lo + (hi - lo) * pivot + Vec2(t.localPosition());
    float angle = glm::radians(t.localEulerAngles().z);
    glm::mat3 rs(1);
    Vec3 s = t.localScale();
    rs[0] = glm::vec3(std::cos(angle) * s.x, std::sin(angle) * s.x, 0);
    rs[1] = glm::vec3(-std::sin(angle) * s.y, std::cos(angle) * s.y, 0);
    WidgetRect out;
    // The local origin is the pivot, so rotation and scale turn about it, and children inherit
    // both through this matrix.
    out.toScreen = parent.toScreen * translate2(at) * rs;
    out.min = -pivot * size;
    out.max = (Vec2(1) - pivot) * size;
    return out;
}

// The state is passed by value, so a group affects its own subtree and not its siblings. Nested
// alphas multiply, 0.5 inside 0.5 giving 0.25, and a child group cannot switch back on what an
// outer one switched off.
void visitTree(GameObject& g, const WidgetRect& rect, WidgetState state, const Visit& visit) {
    if (const CanvasGroup* group = g.getComponent<CanvasGroup>(); group && group->enabled()) {
        state.alpha *= group->alpha();
        state.interactable = state.interactable && group->interactable;
        state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts;
    }
    visit(g, rect, state);
    for (Transform* child : g.transform().children()) {
        GameObject& c = *child->gameObject();
        if (c.destroyed() || !c.activeInHierarchy())
            continue;
        visitTree(c, place(c, rect), state, visit);
    }
}

} // namespace

void forEachWidget(const World& world, Vec2 screen, const Visit& visit) {
    const RenderLists* lists = Renderer::listsOf(world);
    if (!lists)
        return;
    std::vector<Canvas*> roots;
    for (Canvas* c : lists->canvases.items()) {
        bool nested = false;
        // A canvas below another is reached through the outer one's tree, so taking it as a root
        // too would visit its widgets twice.
        for (GameObject* p = c->gameObject()->parent(); p && !nested; p = p->parent())
            nested = p->getComponent<Canvas>() != nullptr;
        if (!nested)
            roots.push_back(c);
    }
    // Stable, so canvases with equal sortingOrder keep their order in the list.
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    for (Canvas* c : roots) {
        float scale = c->scaleFactor(screen);
        WidgetRect root;
        // Reference units, y up, to window pixels, y down.
        root.toScreen = glm::mat3(scale, 0, 0, 0, -scale, 0, 0, screen.y, 1);
        root.min = Vec2(0);
        // A 1280x720 screen at scale 2 gives a root of 640x360: its corner (0, 0) maps to pixel
        // (0, 720) and (640, 360) to (1280, 0).
        root.max = screen / scale;
        visitTree(*c->gameObject(), root, {}, visit);
    }
}

} // namespace tg
