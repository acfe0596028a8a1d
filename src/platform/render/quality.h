// The six graphics quality levels, lowest (0) to highest (5).
#pragma once
#include <array>

namespace tg {

struct QualityLevel {
    const char* name;
    float resolutionScale; // of the window's pixels the 3D view is drawn with
    int shadowMapSize;     // 0: no shadows
    bool softShadows;      // filtered shadow edges
    float drawDistance;    // metres; farther objects are not drawn
    int antiAliasing;      // samples per pixel (1: none)
    int pixelLights;       // lamps besides the sun
    float cullPixels;      // objects narrower than this on screen are not drawn
    float lodPixels;       // detailed objects narrower than this draw as their bounds box
    float coarseError;     // pixels a mesh's coarse version may stray from its true shape
};

inline constexpr int kQualityLevels = 6;
inline constexpr int kDefaultQualityLevel = 3;

const std::array<QualityLevel, kQualityLevels>& qualityLevels();

} // namespace tg
