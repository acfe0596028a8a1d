// Lights (the sun, lamps) and the scene's render settings (sky material, ambient light).
#pragma once
#include <array>
#include <memory>

#include "platform/core/component.h"
#include "platform/core/enum_names.h"
#include "platform/core/math.h"

namespace tg {

class Material;
class World;

// Switched on and off with the component or its object.
class Light : public Component {
public:
    enum class Type { Spot, Directional, Point };

    Type lightType = Type::Point; // "type" names the component in scene files
    Color color{1, 1, 1, 1};
    float intensity = 1;
    float range = 10;     // point and spot lamps, metres
    float spotAngle = 30; // full cone, degrees
    bool shadows = false; // the sun's shadow map, where the quality level has one

    void OnEnable() override;
    void OnDisable() override;
    static void registerType(Registry& r);
};

template <> struct EnumNames<Light::Type> {
    static constexpr std::array names{"Spot", "Directional", "Point"};
};

// One per scene: the sky material (its "_Rotation" turns it), the ambient light and the
// distance fog, which fades what is far into its colour, the sky's horizon included, so the
// edge of the world never shows.
class RenderSettings : public Component {
public:
    std::shared_ptr<Material> skybox;
    Color ambientLight{0.35f, 0.38f, 0.45f, 1};
    bool fog = false;
    Color fogColor{0.75f, 0.82f, 0.9f, 1};
    float fogStartDistance = 150; // metres from the camera where the fog begins
    float fogEndDistance = 700;   // and where nothing else shows

    // The scene's switched-on settings, or null.
    static RenderSettings* of(const World& world);

    void OnEnable() override;
    void OnDisable() override;
    static void registerType(Registry& r);
};

} // namespace tg
