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
    // DXT1 is what the skin code asks for; pixels are kept as RGBA either way,
    // since phones without S3TC could not sample it.
    enum class Format { RGBA32, DXT1 };

    std::string name;
    int width = 0, height = 0;
    std::vector<uint8_t> rgba; // width * height * 4, top row first
    uint64_t version = 0;      // bumped when the pixels change, so the GPU copy is renewed
    Format format = Format::RGBA32;
    bool mipmaps = true;

    Texture() = default;
    Texture(int w, int h, Color fill = {1, 1, 1, 1});
    Texture(int w, int h, Format f, bool mipChain);
    void setPixel(int x, int y, Color c);
    Color pixel(int x, int y) const;
    // Replaces the pixels with a decoded PNG or JPEG; false (unchanged) when it is not an image.
    bool loadImage(const std::vector<uint8_t>& encoded);
    void touch() { ++version; }
};

// The shaders materials can name; anything else draws as "Standard".
struct Shader {
    std::string name;
    bool lit = true;          // sun, lamps and shadows
    bool transparent = false; // blended, drawn after the solid ones
    bool sky = false;

    // "Standard", "Unlit", "Transparent", "Sky"; null for an unknown name.
    static const Shader* find(const std::string& name);
};

class Material {
public:
    std::string name;
    std::string shader = "Standard";
    Color color{1, 1, 1, 1};
    std::shared_ptr<Texture> mainTexture;
    Vec2 mainTextureOffset{0, 0};
    Vec2 mainTextureScale{1, 1};

    Material();
    // The material the shader name stands for; an unknown name reads as "Standard".
    const Shader& shaderInfo() const;
    void setShader(const Shader* s) { shader = s ? s->name : "Standard"; }

    // "_Color" and "_MainTex" are the members above; other names are kept by name.
    void setFloat(const std::string& property, float v) { floats_[property] = v; }
    float getFloat(const std::string& property) const;
    bool hasFloat(const std::string& property) const { return floats_.count(property) > 0; }
    void setColor(const std::string& property, Color c);
    Color getColor(const std::string& property) const;
    void setTexture(const std::string& property, std::shared_ptr<Texture> t);
    std::shared_ptr<Texture> getTexture(const std::string& property) const;
    void setTextureOffset(const std::string& property, Vec2 offset);
    Vec2 getTextureOffset(const std::string& property) const;

    const std::map<std::string, float>& floats() const { return floats_; }

    // A renderer's own copy: same properties, its own name.
    std::shared_ptr<Material> instance() const;

private:
    std::map<std::string, float> floats_;
    std::map<std::string, Color> colors_;
    std::map<std::string, std::shared_ptr<Texture>> textures_;
    std::map<std::string, Vec2> offsets_;
};

// Scene fields name them; read in the .cpp, where the JSON is.
template <class> struct FieldTag;
struct FieldCodec;
const FieldCodec& fieldCodec(FieldTag<std::shared_ptr<Material>>);
const FieldCodec& fieldCodec(FieldTag<std::shared_ptr<Texture>>);

} // namespace tg
