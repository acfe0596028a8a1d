// Downloaded pictures: whatever arrives is decoded into a texture or refused.
#include <vector>

#include "platform/render/material.h"
#include "targets.h"

namespace tg::fuzz {

int picture(const uint8_t* data, size_t size) {
    Texture t(4, 4);
    if (!t.loadImage(std::vector<uint8_t>(data, data + size)))
        return 0;
    if (t.width <= 0 || t.height <= 0 || t.rgba.size() != size_t(t.width) * size_t(t.height) * 4)
        broken("a decoded picture whose pixels do not match its size");
    (void)t.pixel(t.width - 1, t.height - 1);
    return 0;
}

} // namespace tg::fuzz
