// Textures and materials: a shader by name with named float, colour and texture properties.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace tg {

class Texture {
public:
    std::string name;
    int width = 0, height = 0;
    std::vector<uint8_t> rgba; // width * height * 4, top row first
    uint64_t version = 0;      // bumped when the pixels change, so the GPU copy is renewed

    Texture() = default;
    Texture(int w, int h, Color fill = {1, 1, 1, 1});
    void setPixel(int x, int y, Color c);
    Color pixel(int x, int y) const;
    // Replaces the pixels with a decoded PNG or JPEG; false (unchanged) when it is not an image.
    bool loadImage(const std::vector<uint8_t>& encoded);
    void touch() { ++version; }
};

class Material {
public:
    std::string name;
    std::string shader = "Standard";
    Color color{1, 1, 1, 1};
    std::shared_ptr<Texture> mainTexture;
    Vec2 mainTextureOffset{0, 0};

    void setFloat(const std::string& property, float v) { floats_[property] = v; }
    float getFloat(const std::string& property) const;
    bool hasFloat(const std::string& property) const { return floats_.count(property) > 0; }
    void setColor(const std::string& property, Color c) { colors_[property] = c; }
    Color getColor(const std::string& property) const;
    void setTexture(const std::string& property, std::shared_ptr<Texture> t) { textures_[property] = std::move(t); }
    std::shared_ptr<Texture> getTexture(const std::string& property) const;

    const std::map<std::string, float>& floats() const { return floats_; }

private:
    std::map<std::string, float> floats_;
    std::map<std::string, Color> colors_;
    std::map<std::string, std::shared_ptr<Texture>> textures_;
};

} // namespace tg
