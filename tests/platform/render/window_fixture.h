// An engine drawing into a real window on SDL's offscreen driver (Mesa's software GL), for tests
// that read pixels.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "platform/core/math.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "support/fixtures.h"

namespace tg::test {

// Points SDL at its offscreen video driver, so that no X server is needed.
void useOffscreenVideo();
// True where a missing window must fail the test rather than skip it.
bool inCi();

// The real engine with every game type, its store in a temporary folder,
// and a window of `width` x `height` opened on the offscreen driver.
class WindowFixture {
public:
    WindowFixture(int width, int height);

    Engine& engine() { return game_.engine(); }
    World& world() { return game_.world(); }
    // Empty when the window is open, else why not.
    const std::string& windowError() const { return error_; }

    void loadScene(const std::string& json) { game_.loadScene(json); }
    void frames(int n = 1) { game_.frames(n); }

    // The last frame, read back; x and y from the top left.
    void grab();
    Color pixel(int x, int y) const;
    // Pixels in [x0, x1) x [y0, y1) whose every channel is at least `level`.
    int brightPixels(int x0, int y0, int x1, int y1, float level = 0.8f) const;
    // Where a world point lands on the window, through `camera`, top-left origin.
    Vec2 screenPoint(const Camera& camera, Vec3 world) const;

private:
    GameFixture game_;
    std::string error_;
    int width_, height_;
    std::vector<uint8_t> rgba_;
};

} // namespace tg::test

namespace tg::test {

inline void useOffscreenVideo() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // Mesa's shader cache writes from a thread that can still be ending when
    // the leak checker stops the process, which then crashes the checker.
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (!std::getenv("XDG_RUNTIME_DIR"))
        setenv("XDG_RUNTIME_DIR", std::filesystem::temp_directory_path().c_str(), 1);
}

// Every channel within `tolerance` of the wanted colour's.
inline bool near(Color c, Color want, float tolerance = 0.12f) {
    return std::abs(c.r - want.r) < tolerance && std::abs(c.g - want.g) < tolerance &&
           std::abs(c.b - want.b) < tolerance;
}

inline bool inCi() {
    const char* ci = std::getenv("CI");
    return ci && std::string(ci) == "true";
}

inline WindowFixture::WindowFixture(int width, int height) : width_(width), height_(height) {
    useOffscreenVideo();
    WindowOptions o;
    o.width = width;
    o.height = height;
    o.vsync = false;
    o.resizable = false;
    o.fitScreen = false; // the pictures have the asked-for size
    error_ = engine().openWindow(o);
    if (error_.empty())
        engine().renderer().keepFrames = true; // every frame readable
}

inline void WindowFixture::grab() {
    int w = 0, h = 0;
    if (!engine().renderer().readPixels(rgba_, w, h) || w != width_ || h != height_)
        rgba_.clear();
}

inline Color WindowFixture::pixel(int x, int y) const {
    if (rgba_.empty() || x < 0 || y < 0 || x >= width_ || y >= height_)
        return {0, 0, 0, 0};
    const uint8_t* p = &rgba_[(static_cast<size_t>(y) * width_ + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

inline int WindowFixture::brightPixels(int x0, int y0, int x1, int y1, float level) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            Color c = pixel(x, y);
            n += c.r >= level && c.g >= level && c.b >= level;
        }
    return n;
}

inline Vec2 WindowFixture::screenPoint(const Camera& camera, Vec3 world) const {
    Vec4 clip = camera.projectionMatrix(static_cast<float>(width_) / height_, 1e9f) *
                camera.viewMatrix() * Vec4(world, 1);
    Vec2 ndc = Vec2(clip) / clip.w;
    return {(ndc.x * 0.5f + 0.5f) * width_, (0.5f - ndc.y * 0.5f) * height_};
}

} // namespace tg::test

// Opens the fixture's window or gives up: a failure in CI, a skip elsewhere.
#define TG_REQUIRE_WINDOW(fixture)                                                                 \
    do {                                                                                           \
        if (!(fixture).windowError().empty()) {                                                    \
            if (::tg::test::inCi())                                                                \
                FAIL() << "no window in CI: " << (fixture).windowError();                          \
            GTEST_SKIP() << "no window: " << (fixture).windowError();                              \
        }                                                                                          \
    } while (0)
