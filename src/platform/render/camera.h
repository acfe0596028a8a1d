// Cameras: what a view sees (layers, distance) and where on screen it draws (viewport rect).
#pragma once
#include <array>

#include "platform/core/component.h"
#include "platform/core/enum_names.h"
#include "platform/core/math.h"

namespace tg {

class World;

// A rectangle in screen fractions or pixels, from its bottom-left corner.
struct Rect {
    float x = 0, y = 0, width = 1, height = 1;
};

class Camera : public Component {
public:
    enum class ClearFlags { Skybox, SolidColor, Depth, Nothing };

    float fieldOfView = 60; // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    bool orthographic = false;
    float orthographicSize = 5; // half the view's height, metres
    float depth = 0;            // lower draws first; the inset draws over the main view
    int cullingMask = -1;       // one bit per layer; the map camera has only bit 9
    ClearFlags clearFlags = ClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    Rect rect; // the viewport in 0..1 of the screen; the map inset is a small one

    bool seesLayer(int layer) const {
        return layer >= 0 && layer < 32 && (cullingMask >> layer & 1);
    }
    Mat4 viewMatrix() const;
    // `aspect` is width over height; `farLimit` caps the far plane (the quality's draw distance).
    Mat4 projectionMatrix(float aspect, float farLimit) const;

    // The switched-on camera tagged "MainCamera", else the first switched-on one.
    static Camera* main(const World& world);

    void OnEnable() override;
    void OnDisable() override;
    static void registerType(Registry& r);
};

template <> struct EnumNames<Camera::ClearFlags> {
    static constexpr std::array names{"Skybox", "SolidColor", "Depth", "Nothing"};
};

} // namespace tg
