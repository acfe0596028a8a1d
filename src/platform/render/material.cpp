// Textures and materials (model side; the renderer uploads them).
#include "platform/render/material.h"

#include <algorithm>
#include <array>

#include <stb_image.h>
#include <zlib.h>

namespace tg {

Texture::Texture(int w, int h, Color fill)
    : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            setPixel(x, y, fill);
}

Texture::Texture(int w, int h, Format f, bool mipChain) : Texture(w, h) {
    format = f;
    mipmaps = mipChain;
}

static uint8_t toByte(float v) {
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

void Texture::setPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width || y >= height)
        return;
    uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    p[0] = toByte(c.r);
    p[1] = toByte(c.g);
    p[2] = toByte(c.b);
    p[3] = toByte(c.a);
    touch();
}

Color Texture::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height)
        return {0, 0, 0, 0};
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

namespace {

uint32_t bigEndian(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// stb trusts a PNG too far: its inflater reads zeros past the end of a cut data stream, and
// it sizes its buffer from a chunk's stated length before that many bytes are seen, so a
// download of a few hundred bytes can have it ask for 2 GB. Here every chunk must fit in the
// file up to IEND, and zlib reads the picture data first: one whole stream, unpacked no
// longer than a picture of that size can be.
bool pngIsWhole(const std::vector<uint8_t>& png, int w, int h) {
    // Eight bytes a pixel at most (four 16-bit channels), a filter byte a row, and room for
    // the seven passes of an interlaced picture.
    const uint64_t most = uint64_t(h) * (uint64_t(w) * 8 + 1) * 2 + 1024;
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return false;
    std::vector<uint8_t> out(1 << 16);
    uint64_t total = 0;
    int rc = Z_OK;
    bool ended = false;
    for (size_t at = 8; rc != Z_DATA_ERROR && !ended;) {
        if (at + 12 > png.size() || bigEndian(&png[at]) > png.size() - at - 12) {
            rc = Z_DATA_ERROR;
            break;
        }
        const uint32_t length = bigEndian(&png[at]);
        const auto type = png.begin() + at + 4;
        ended = std::equal(type, type + 4, "IEND");
        if (std::equal(type, type + 4, "IDAT") && length > 0) {
            if (rc == Z_STREAM_END) {
                rc = Z_DATA_ERROR; // data after the end of the stream
                break;
            }
            z.next_in = const_cast<Bytef*>(&png[at + 8]);
            z.avail_in = length;
            while (rc == Z_OK && (z.avail_in > 0 || z.avail_out == 0)) {
                z.next_out = out.data();
                z.avail_out = static_cast<uInt>(out.size());
                rc = inflate(&z, Z_NO_FLUSH);
                total += out.size() - z.avail_out;
                if (rc == Z_BUF_ERROR && z.avail_in == 0) {
                    rc = Z_OK; // this chunk is used up; the stream goes on in the next
                    break;
                }
                if (total > most || (rc != Z_OK && rc != Z_STREAM_END))
                    rc = Z_DATA_ERROR;
            }
        }
        at += 12 + size_t(length);
    }
    inflateEnd(&z);
    return ended && rc == Z_STREAM_END;
}

} // namespace

bool Texture::loadImage(const std::vector<uint8_t>& encoded) {
    // The largest side a phone's GPU takes; a bigger download is refused, not decoded.
    constexpr int kMaxSide = 8192;
    if (encoded.empty() || encoded.size() > static_cast<size_t>(INT32_MAX))
        return false;
    // stb reads many more formats (PNM, PSD, HDR, ...); a download is only ever one of these two,
    // and every other reader is one more parser for a stranger's bytes to reach.
    static constexpr uint8_t kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    static constexpr uint8_t kJpeg[] = {0xff, 0xd8, 0xff};
    auto startsWith = [&](const auto& magic) {
        return encoded.size() >= sizeof magic &&
               std::equal(std::begin(magic), std::end(magic), encoded.begin());
    };
    if (!startsWith(kPng) && !startsWith(kJpeg))
        return false;
    int w = 0, h = 0, channels = 0;
    auto size = static_cast<int>(encoded.size());
    if (!stbi_info_from_memory(encoded.data(), size, &w, &h, &channels) || w < 1 || h < 1 ||
        w > kMaxSide || h > kMaxSide)
        return false;
    if (startsWith(kPng) && !pngIsWhole(encoded, w, h))
        return false;
    stbi_uc* pixels = stbi_load_from_memory(encoded.data(), size, &w, &h, &channels, 4);
    if (!pixels)
        return false;
    width = w;
    height = h;
    rgba.assign(pixels, pixels + static_cast<size_t>(w) * h * 4);
    stbi_image_free(pixels);
    format = Format::RGBA32;
    touch();
    return true;
}

// ---- shaders ---------------------------------------------------------------------

const Shader* Shader::find(const std::string& name) {
    static const std::array<Shader, 4> known{{
        {"Standard", true, false, false},
        {"Unlit", false, false, false},
        {"Transparent", false, true, false},
        {"Sky", false, false, true},
    }};
    for (const Shader& s : known)
        if (s.name == name)
            return &s;
    return nullptr;
}

// ---- materials -------------------------------------------------------------------

static const char* kMainTex = "_MainTex";

Material::Material() {
    // What a new "Standard" surface starts with: not metallic, half glossy.
    floats_["_Metallic"] = 0;
    floats_["_Glossiness"] = 0.5f;
}

const Shader& Material::shaderInfo() const {
    const Shader* s = Shader::find(shader);
    return s ? *s : *Shader::find("Standard");
}

float Material::getFloat(const std::string& property) const {
    auto it = floats_.find(property);
    return it == floats_.end() ? 0.0f : it->second;
}

void Material::setColor(const std::string& property, Color c) {
    if (property == "_Color")
        color = c;
    else
        colors_[property] = c;
}

Color Material::getColor(const std::string& property) const {
    if (property == "_Color")
        return color;
    auto it = colors_.find(property);
    return it == colors_.end() ? Color{1, 1, 1, 1} : it->second;
}

void Material::setTexture(const std::string& property, std::shared_ptr<Texture> t) {
    if (property == kMainTex)
        mainTexture = std::move(t);
    else
        textures_[property] = std::move(t);
}

std::shared_ptr<Texture> Material::getTexture(const std::string& property) const {
    if (property == kMainTex)
        return mainTexture;
    auto it = textures_.find(property);
    return it == textures_.end() ? nullptr : it->second;
}

void Material::setTextureOffset(const std::string& property, Vec2 offset) {
    if (property == kMainTex)
        mainTextureOffset = offset;
    else
        offsets_[property] = offset;
}

Vec2 Material::getTextureOffset(const std::string& property) const {
    if (property == kMainTex)
        return mainTextureOffset;
    auto it = offsets_.find(property);
    return it == offsets_.end() ? Vec2(0) : it->second;
}

std::shared_ptr<Material> Material::instance() const {
    auto copy = std::make_shared<Material>(*this);
    copy->name = name + " (Instance)";
    return copy;
}

} // namespace tg
