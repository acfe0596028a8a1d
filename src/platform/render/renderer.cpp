// The quality table, the null renderer's behaviour and PNG screenshots.
#include "platform/render/renderer.h"

#include <algorithm>

#include <stb_image_write.h>

#include "platform/core/world.h"

namespace tg {

// Supplies the fixed table of quality levels and the base renderer, which stores a clamped level
// and its lists but has no frame to give back. A screenshot goes from saveScreenshot to the
// virtual readPixels and then to writePng, so a renderer that overrides readPixels gets
// screenshots with no further code. Code that holds just a World reaches the lists through
// listsOf.
const std::array<QualityLevel, kQualityLevels>& qualityLevels() {
    // Low levels trade pixels and shadows for speed on small phones.
    static const std::array<QualityLevel, kQualityLevels> levels{{
        {"Muito baixo", 0.5f, 0, false, 120, 1, 0, 1.0f, 6, 0.5f},
        {"Baixo", 0.7f, 0, false, 200, 1, 1, 1.0f, 5, 0.5f},
        {"Medio", 0.85f, 512, false, 300, 1, 2, 0.75f, 4, 0.5f},
        {"Alto", 1.0f, 1024, true, 500, 2, 4, 0.75f, 4, 0.5f},
        {"Muito alto", 1.0f, 2048, true, 800, 4, 4, 0.5f, 3, 0.35f},
        {"Ultra", 1.0f, 4096, true, 1200, 8, 8, 0.5f, 2, 0.25f},
    }};
    return levels;
}

void Renderer::setQualityLevel(int level) {
    // Requests out of range land on the nearest level (9 becomes 5, -2 becomes 0), so quality()
    // can index the table unchecked.
    level_ = std::clamp(level, 0, kQualityLevels - 1);
}

RenderLists* Renderer::listsOf(const World& world) {
    Renderer* r = world.service<Renderer>();
    return r ? &r->lists() : nullptr;
}

bool Renderer::readPixels(std::vector<uint8_t>&, int&, int&) {
    return false;
}

bool Renderer::saveScreenshot(const std::string& path, std::string& error) {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!readPixels(rgba, w, h)) {
        error = "no frame has been kept";
        return false;
    }
    if (!writePng(path, w, h, rgba)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    // Widened to size_t before multiplying; 2 by 2 pixels need 16 bytes, and a shorter buffer
    // would be read past its end.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4)
        return false;
    return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

} // namespace tg
