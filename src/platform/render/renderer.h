// The renderer service: quality level, widgets over the 3D view, frame read-back. Null when
// headless.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/kept_list.h"
#include "platform/core/system.h"
#include "platform/render/quality.h"
#include "platform/render/ui_batch.h"

namespace tg {

class Camera;
class Canvas;
class Light;
class LineRenderer;
class MeshRenderer;
class RenderSettings;
class World;

// What a frame draws, in scene order. Each of these components joins its list as it switches
// on and leaves as it switches off or is destroyed, so a frame never searches the scene.
struct RenderLists {
    KeptList<MeshRenderer> meshes;
    KeptList<LineRenderer> lines;
    KeptList<Light> lights;
    KeptList<Camera> cameras;
    KeptList<RenderSettings> settings;
    KeptList<Canvas> canvases;
};

class Renderer : public System {
public:
    struct Stats {
        int viewWidth = 0, viewHeight = 0; // the 3D view's pixels (the quality's resolution scale)
        int cameras = 0;
        int drawCalls = 0;
        size_t triangles = 0;
        int culledBySize = 0;  // mesh renderers too small on screen to draw, over the cameras
        int simplified = 0;    // drawn as their bounds box, over the cameras
        double cpuSeconds = 0; // the drawing thread's CPU time on the frame, the driver's part too
    };

    int qualityLevel() const { return level_; }
    // Clamped to 0..5; every setting of the level, the expensive ones too,
    // holds from the next frame drawn.
    void setQualityLevel(int level);
    const QualityLevel& quality() const { return qualityLevels()[level_]; }

    // Fills the widgets' part of a frame; the engine connects the canvases.
    std::function<void(World&, UiBatch&)> overlay;

    // On, each frame is also copied aside for readPixels (screenshots, tests); off, frames go
    // straight to the window, which keeps nothing after the swap.
    bool keepFrames = false;
    // The last frame, top row first; false when nothing is drawn (headless) or the last frame
    // was drawn with keepFrames off.
    virtual bool readPixels(std::vector<uint8_t>& rgba, int& width, int& height);
    // Writes the last frame as a PNG; false with a reason in `error`.
    bool saveScreenshot(const std::string& path, std::string& error);
    const Stats& stats() const { return stats_; }

    RenderLists& lists() { return lists_; }
    const RenderLists& lists() const { return lists_; }
    // The lists of `world`'s renderer, or null in a world without one.
    static RenderLists* listsOf(const World& world);

protected:
    Stats stats_;

private:
    int level_ = kDefaultQualityLevel;
    RenderLists lists_;
};

// Writes RGBA pixels (top row first) as a PNG file.
bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

} // namespace tg
