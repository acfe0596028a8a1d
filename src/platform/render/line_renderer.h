// Line renderer: a strip through world positions with a width curve.
#pragma once
#include <array>
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/enum_names.h"
#include "platform/core/math.h"

namespace tg {

class Material;
class Registry;

struct Keyframe {
    float time = 0;
    float value = 0;
};

// Piecewise linear between keys, constant beyond the ends.
struct AnimationCurve {
    std::vector<Keyframe> keys;
    float evaluate(float t) const;
};

class LineRenderer : public Component {
public:
    enum class Alignment { View, TransformZ };

    std::shared_ptr<Material> material;
    AnimationCurve widthCurve{{{0, 1}, {1, 1}}};
    float widthMultiplier = 1;
    int numCornerVertices = 0;
    int numCapVertices = 0;
    // TransformZ: the strip faces along the object's local Z instead of the camera.
    Alignment alignment = Alignment::View;
    bool castShadows = true;
    bool receiveShadows = true;
    bool useWorldSpace = true;

    int positionCount() const { return static_cast<int>(positions_.size()); }
    void setPositionCount(int n) { positions_.resize(n < 0 ? 0 : n, Vec3(0)); }
    void setPosition(int i, Vec3 p);
    Vec3 getPosition(int i) const;
    void setPositions(const std::vector<Vec3>& ps) { positions_ = ps; }
    const std::vector<Vec3>& positions() const { return positions_; }

    void OnEnable() override;
    void OnDisable() override;
    static void registerType(Registry& r);

private:
    std::vector<Vec3> positions_;
};

template <> struct EnumNames<LineRenderer::Alignment> {
    static constexpr std::array names{"View", "TransformZ"};
};

// The strip's triangles in world space, drawn from both sides: one quad a
// segment, round corners and end caps with the renderer's vertex counts
// (square corners when it has none). u runs along the line, v across it.
struct LineGeometry {
    std::vector<Vec3> positions;
    std::vector<Vec2> uvs;
    std::vector<uint32_t> indices;
};
// `viewer` is the camera's position, for strips that face the camera.
LineGeometry buildLineGeometry(const LineRenderer& line, Vec3 viewer);

} // namespace tg
