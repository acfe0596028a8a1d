// The OpenGL renderer: cameras, meshes, lines, the sky, the sun's shadows and the widgets, into a
// window.
#pragma once
#include <memory>

#include "platform/render/renderer.h"

namespace tg {

class Window;

class GlRenderer : public Renderer {
public:
    // Draws into `window`, whose GL context is current; throws std::runtime_error
    // when the shaders do not build.
    explicit GlRenderer(Window& window);
    ~GlRenderer() override;

    void render(World& world) override;
    bool readPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace tg
