// Uploads meshes and textures to the GPU and renders texts with SDL_ttf (DejaVu Sans).
#include "platform/render/gl_resources.h"

#include <cstdio>

#include <SDL.h>
#include <SDL_ttf.h>
#include <epoxy/gl.h>

#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace tg {

// Builds GPU objects on first request and caches them, so a draw call can ask for a mesh, texture
// or text every frame and pay for the upload only when something changed. Meshes and textures are
// looked up by source address, then checked against a weak reference and a version number; texts
// are looked up by content and layout. The endFrame sweep deletes entries whose source has died
// and texts long unused, and it sets the frame number that text lookups stamp. All of it needs the
// GL context to be current, construction and destruction included.
void describeMeshVertices() {
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, uv)));
}

namespace {

const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// A text stamped with frame 100 survives endFrame(220), since 120 is not above the limit, and is
// deleted by endFrame(221).
constexpr int64_t kTextKeepFrames = 120;

// Leaves the texture bound, which callers rely on to set the wrap mode afterwards. The row length
// counts pixels, not bytes; 0 means the rows are packed at the width.
void upload(unsigned id, int w, int h, const void* pixels, bool mipmaps, int rowLength = 0) {
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // Unpack state belongs to the context, so a leftover row length would skew later uploads made
    // elsewhere.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (mipmaps)
        glGenerateMipmap(GL_TEXTURE_2D);
}

} // namespace

GlResources::GlResources() {
    glGenTextures(1, &white_);
    const uint8_t px[4] = {255, 255, 255, 255};
    upload(white_, 1, 1, px, false);
    TTF_Init(); // counted: each renderer takes and gives back its own
}

// Fonts must be closed before TTF_Quit, and the GL names need their context still current here.
GlResources::~GlResources() {
    for (auto& [k, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
    }
    for (auto& [k, t] : textures_)
        glDeleteTextures(1, &t.id);
    for (auto& [k, t] : texts_)
        glDeleteTextures(1, &t.texture);
    for (auto& [k, f] : fonts_)
        TTF_CloseFont(static_cast<TTF_Font*>(f));
    glDeleteTextures(1, &white_);
    TTF_Quit();
}

// The mesh must not be null. The returned reference survives later insertions into the map, but
// not the endFrame that erases the entry.
const GlResources::MeshBuffers& GlResources::mesh(const std::shared_ptr<Mesh>& m) {
    MeshBuffers& b = meshes_[m.get()];
    bool stale = b.source.expired() || b.source.lock() != m; // a new mesh at a freed one's address
    if (b.vao && !stale && b.version == m->version)
        return b;
    // A stale or outdated entry keeps its GL names and only gets new contents.
    if (!b.vao) {
        glGenVertexArrays(1, &b.vao);
        glGenBuffers(1, &b.vbo);
        glGenBuffers(1, &b.ebo);
    }
    b.source = m;
    b.version = m->version;
    // The vertex array comes first because it records the element buffer binding and the attribute
    // pointers made below.
    glBindVertexArray(b.vao);
    glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m->vertices.size() * sizeof(Vertex)),
                 m->vertices.data(), GL_STATIC_DRAW);
    // All submeshes share one index buffer, and each range counts indices, not bytes: sizes 6 and
    // 3 give {0, 6} and {6, 3}.
    std::vector<uint32_t> all;
    b.submeshes.clear();
    for (const auto& s : m->submeshes) {
        b.submeshes.push_back({all.size(), s.size()});
        all.insert(all.end(), s.begin(), s.end());
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(all.size() * sizeof(uint32_t)),
                 all.data(), GL_STATIC_DRAW);
    describeMeshVertices();
    // Unbound so that a later element buffer binding cannot change this mesh's vertex array.
    glBindVertexArray(0);
    return b;
}

unsigned GlResources::texture(const std::shared_ptr<Texture>& t) {
    // Too little pixel data also gets the white texture, as the upload would read past the end: 2
    // by 2 needs 16 bytes. The cast makes the product size_t, so large sizes do not overflow int.
    if (!t || t->width <= 0 || t->height <= 0 ||
        t->rgba.size() < static_cast<size_t>(t->width) * t->height * 4)
        return white_;
    GpuTexture& g = textures_[t.get()];
    bool stale = g.source.expired() || g.source.lock() != t;
    if (g.id && !stale && g.version == t->version)
        return g.id;
    if (!g.id)
        glGenTextures(1, &g.id);
    g.source = t;
    g.version = t->version;
    upload(g.id, t->width, t->height, t->rgba.data(), t->mipmaps);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return g.id;
}

void* GlResources::font(int pixels) {
    if (auto it = fonts_.find(pixels); it != fonts_.end())
        return it->second;
    TTF_Font* f = TTF_OpenFont(kFontPath, pixels);
    if (!f && !fontMissing_) {
        std::fprintf(stderr, "renderer: no font at %s (%s); texts are not drawn\n", kFontPath,
                     TTF_GetError());
        fontMissing_ = true;
    }
    // A failed open is stored as null too, so that size is not tried again.
    return fonts_[pixels] = f;
}

// The image stays owned by the cache, and the pointer holds until endFrame drops the entry. Empty
// text, a size of zero or less and a failed rendering also give null.
const GlResources::TextImage* GlResources::text(const std::string& s, int pixels, int wrapWidth,
                                                int alignX) {
    if (s.empty() || pixels <= 0)
        return nullptr;
    auto key = std::make_tuple(s, pixels, wrapWidth, alignX);
    if (auto it = texts_.find(key); it != texts_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    auto* f = static_cast<TTF_Font*>(font(pixels));
    if (!f)
        return nullptr;
    // Alignment is state of the font, which all texts of this size share, so it is set before each
    // rendering.
    TTF_SetFontWrappedAlign(f, alignX == 1   ? TTF_WRAPPED_ALIGN_CENTER
                               : alignX == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                             : TTF_WRAPPED_ALIGN_LEFT);
    SDL_Color white{255, 255, 255, 255};
    SDL_Surface* raw = wrapWidth > 0
                           ? TTF_RenderUTF8_Blended_Wrapped(f, s.c_str(), white, wrapWidth)
                           : TTF_RenderUTF8_Blended(f, s.c_str(), white);
    if (!raw)
        return nullptr;
    // RGBA32 means the bytes lie in R, G, B, A order on any endianness, as upload expects.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!rgba)
        return nullptr;
    TextImage img;
    img.width = rgba->w;
    img.height = rgba->h;
    img.lastUsed = frame_;
    glGenTextures(1, &img.texture);
    SDL_LockSurface(rgba);
    // SDL may pad rows: a pitch of 512 bytes is 128 pixels, even if the text is only 125 wide.
    upload(img.texture, rgba->w, rgba->h, rgba->pixels, false, rgba->pitch / 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    // With repeat, linear filtering would blend in texels from the opposite edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return &(texts_[key] = img);
}

int GlResources::textWidth(const std::string& s, int pixels) {
    auto* f = static_cast<TTF_Font*>(font(pixels));
    int w = 0, h = 0;
    if (!f || s.empty() || TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0)
        return 0;
    return w;
}

// Without a font the requested size stands in, so layout still gets a usable line height.
int GlResources::fontHeight(int pixels) {
    auto* f = static_cast<TTF_Font*>(font(pixels));
    return f ? TTF_FontHeight(f) : pixels;
}

// Texts used from now on are stamped with this number until the next call.
void GlResources::endFrame(int64_t frame) {
    frame_ = frame;
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (frame_ - it->second.lastUsed > kTextKeepFrames) {
            glDeleteTextures(1, &it->second.texture);
            // Erasing invalidates the iterator, so the loop goes on from the one erase returns.
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.source.expired()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ebo);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.source.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace tg
