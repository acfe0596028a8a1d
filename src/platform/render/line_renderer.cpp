// Line renderer model and the strip it draws.
#include "platform/render/line_renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"

namespace tg {

// Turns a line's points into indexed triangles, and joins or leaves the world's render list as the
// component is switched on or off. buildLineGeometry brings the points into world space, works out
// lengths and width directions, then has StripBuilder append quads, corner fans and end caps to
// one LineGeometry. Widths come from the curve, read at the fraction of length covered, so lengths
// must be summed before widths are asked for.
float AnimationCurve::evaluate(float t) const {
    if (keys.empty())
        return 1;
    if (t <= keys.front().time)
        return keys.front().value;
    // Keys must stand in ascending time, since the first one at or after t ends the search. With
    // keys (0, 1) and (1, 3), t = 0.25 gives 1 + 2 * 0.25 / 1 = 1.5.
    for (size_t i = 1; i < keys.size(); ++i) {
        const Keyframe &a = keys[i - 1], &b = keys[i];
        if (t <= b.time) {
            float span = b.time - a.time;
            return span <= 0 ? b.value : a.value + (b.value - a.value) * (t - a.time) / span;
        }
    }
    return keys.back().value;
}

// An index past the end is ignored and adds no point; setPositionCount has to make room first.
void LineRenderer::setPosition(int i, Vec3 p) {
    if (i >= 0 && i < positionCount())
        positions_[i] = p;
}

Vec3 LineRenderer::getPosition(int i) const {
    return i >= 0 && i < positionCount() ? positions_[i] : Vec3(0);
}

// Drawn while switched on: the renderer keeps it in its list.
void LineRenderer::OnEnable() {
    if (RenderLists* l = Renderer::listsOf(world()))
        l->lines.join(this);
}

void LineRenderer::OnDisable() {
    if (RenderLists* l = Renderer::listsOf(world()))
        l->lines.leave(this);
}

void LineRenderer::registerType(Registry& r) {
    r.record<Keyframe>("Keyframe").field("time", &Keyframe::time).field("value", &Keyframe::value);
    r.record<AnimationCurve>("AnimationCurve").field("keys", &AnimationCurve::keys);
    r.component<LineRenderer>("LineRenderer")
        .field("material", &LineRenderer::material)
        .field("widthCurve", &LineRenderer::widthCurve)
        .field("widthMultiplier", &LineRenderer::widthMultiplier)
        .field("numCornerVertices", &LineRenderer::numCornerVertices)
        .field("numCapVertices", &LineRenderer::numCapVertices)
        .field("alignment", &LineRenderer::alignment)
        .field("castShadows", &LineRenderer::castShadows)
        .field("receiveShadows", &LineRenderer::receiveShadows)
        .field("useWorldSpace", &LineRenderer::useWorldSpace)
        .field("positions", &LineRenderer::positions_);
}

// ---- the strip -----------------------------------------------------------------------

namespace {

constexpr float kPi = 3.14159265358979f;

// Any unit vector square to `v`.
Vec3 perpendicular(Vec3 v) {
    // A near vertical v would leave almost nothing of a cross product with kUp, so from 0.9 on
    // kRight is used.
    Vec3 other = std::abs(v.y) < 0.9f ? kUp : kRight;
    return glm::normalize(glm::cross(v, other));
}

class StripBuilder {
public:
    explicit StripBuilder(LineGeometry& g) : g_(g) {}

    uint32_t vertex(Vec3 p, Vec2 uv) {
        g_.positions.push_back(p);
        g_.uvs.push_back(uv);
        // Positions and uvs grow together, so this index fits both.
        return static_cast<uint32_t>(g_.positions.size() - 1);
    }
    void triangle(uint32_t a, uint32_t b, uint32_t c) {
        g_.indices.insert(g_.indices.end(), {a, b, c});
    }
    void quad(Vec3 l0, Vec3 r0, Vec3 l1, Vec3 r1, float u0, float u1) {
        uint32_t a = vertex(l0, {u0, 0}), b = vertex(r0, {u0, 1});
        uint32_t c = vertex(l1, {u1, 0}), d = vertex(r1, {u1, 1});
        triangle(a, b, c);
        triangle(b, d, c);
    }
    // A fan about `centre` from `from` turning `angle` radians about `axis`, in `steps` slices.
    void fan(Vec3 centre, Vec3 from, Vec3 axis, float angle, int steps, float u) {
        uint32_t c = vertex(centre, {u, 0.5f});
        uint32_t prev = vertex(centre + from, {u, 0});
        for (int k = 1; k <= steps; ++k) {
            // Turned from the starting spoke, not the previous one, so rounding does not build up.
            Vec3 v = glm::angleAxis(angle * k / steps, axis) * from;
            uint32_t next = vertex(centre + v, {u, 0});
            triangle(c, prev, next);
            prev = next;
        }
    }

private:
    LineGeometry& g_;
};

} // namespace

LineGeometry buildLineGeometry(const LineRenderer& line, Vec3 viewer) {
    LineGeometry g;
    const Transform& t = line.transform();
    std::vector<Vec3> pts;
    for (Vec3 p : line.positions()) {
        Vec3 w = line.useWorldSpace ? p : t.transformPoint(p);
        // A repeated point would make a segment of zero length, whose direction cannot be
        // normalised.
        if (pts.empty() || glm::distance(pts.back(), w) > 1e-5f)
            pts.push_back(w);
    }
    // From here on n is at least 2 and the total length above zero, which the divisions and n - 1
    // below rely on.
    if (pts.size() < 2)
        return g;

    const size_t n = pts.size();
    std::vector<float> along(n, 0);
    for (size_t i = 1; i < n; ++i)
        along[i] = along[i - 1] + glm::distance(pts[i - 1], pts[i]);
    float total = along.back();
    auto halfWidth = [&](size_t i) {
        // Points at 0, 1 and 4 along the line read the curve at 0, 0.25 and 1.
        return 0.5f * line.widthCurve.evaluate(along[i] / total) * line.widthMultiplier;
    };
    Vec3 objectZ = glm::normalize(t.forward());
    auto facing = [&](size_t i) {
        if (line.alignment == LineRenderer::Alignment::TransformZ)
            return objectZ;
        Vec3 toViewer = viewer - pts[i];
        return glm::length(toViewer) > 1e-5f ? glm::normalize(toViewer) : objectZ;
    };
    // The width direction of each segment: square to the segment and to the facing.
    std::vector<Vec3> dir(n - 1), side(n - 1);
    for (size_t i = 0; i + 1 < n; ++i) {
        dir[i] = glm::normalize(pts[i + 1] - pts[i]);
        Vec3 s = glm::cross(facing(i), dir[i]);
        // A segment pointing straight at the viewer has no usable cross product.
        side[i] = glm::length(s) > 1e-5f ? glm::normalize(s) : perpendicular(dir[i]);
    }

    StripBuilder b(g);
    const int corners = std::max(0, line.numCornerVertices);
    const int caps = std::max(0, line.numCapVertices);
    // Without corner vertices, neighbouring quads meet on a mitred edge.
    auto miter = [&](size_t seg, size_t point) {
        if (corners > 0 || point == 0 || point == n - 1)
            return side[seg];
        // The two sides cancel when the line doubles back on itself.
        Vec3 m = side[point - 1] + side[point];
        if (glm::length(m) < 1e-4f)
            return side[seg];
        m = glm::normalize(m);
        // Dividing by the cosine keeps the strip's width through the bend: a right angle gives 1 /
        // 0.707, about 1.41 half widths. The 0.25 floor limits it to 4.
        float cosHalf = std::max(glm::dot(m, side[seg]), 0.25f); // a hairpin keeps a finite tip
        return m / cosHalf;
    };
    for (size_t i = 0; i + 1 < n; ++i) {
        Vec3 m0 = miter(i, i) * halfWidth(i), m1 = miter(i, i + 1) * halfWidth(i + 1);
        b.quad(pts[i] + m0, pts[i] - m0, pts[i + 1] + m1, pts[i + 1] - m1, along[i] / total,
               along[i + 1] / total);
    }
    // Round corners fill the wedge on the outer side of each turn.
    for (size_t i = 1; corners > 0 && i + 1 < n; ++i) {
        Vec3 a = side[i - 1], c = side[i];
        // If the old side leans towards the new direction, the turn goes that way and the gap
        // opens on the opposite side.
        float sign = glm::dot(a, dir[i]) > 0 ? -1.0f : 1.0f;
        Vec3 axis = facing(i);
        float angle = std::atan2(glm::dot(glm::cross(a, c), axis), glm::dot(a, c));
        if (std::abs(angle) < 1e-4f)
            continue;
        // Two corner vertices make three slices, leaving two rim points between the quads' edges.
        b.fan(pts[i], sign * a * halfWidth(i), axis, angle, corners + 1, along[i] / total);
    }
    // Caps: half discs round the ends, from one edge to the other past the end.
    if (caps > 0) {
        Vec3 axis0 = facing(0), axis1 = facing(n - 1);
        // A quarter turn about the axis carries the side to cross(axis, side). The start cap needs
        // that to point against the line and the end cap along it, so the two tests are opposite.
        float turn0 = glm::dot(glm::cross(axis0, side[0]), dir[0]) < 0 ? kPi : -kPi;
        float turn1 = glm::dot(glm::cross(axis1, side[n - 2]), dir[n - 2]) > 0 ? kPi : -kPi;
        b.fan(pts[0], side[0] * halfWidth(0), axis0, turn0, caps + 1, 0);
        b.fan(pts[n - 1], side[n - 2] * halfWidth(n - 1), axis1, turn1, caps + 1, 1);
    }
    return g;
}

} // namespace tg
