// GPU copies of meshes, textures and rendered texts, renewed when their source changes
// (renderer-internal).
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace tg {

class Mesh;
class Texture;

// Points attributes 0..2 (position, normal, uv) of the bound vertex array at the bound
// buffer of mesh vertices.
void describeMeshVertices();

class GlResources {
public:
    struct MeshBuffers {
        unsigned vao = 0, vbo = 0, ebo = 0;
        struct Range {
            size_t first, count;
        };
        std::vector<Range> submeshes;
        std::weak_ptr<Mesh> source;
        uint64_t version = 0;
    };
    struct TextImage {
        unsigned texture = 0;
        int width = 0, height = 0;
        int64_t lastUsed = 0;
    };

    GlResources();
    ~GlResources();

    const MeshBuffers& mesh(const std::shared_ptr<Mesh>& m);
    // The texture's GPU copy; the white one for null.
    unsigned texture(const std::shared_ptr<Texture>& t);
    unsigned white() const { return white_; }
    // `text` rendered in white at `pixels`, wrapped at `wrapWidth` (0: no wrap);
    // null when no font could be opened.
    const TextImage* text(const std::string& text, int pixels, int wrapWidth, int alignX);
    // Width in pixels of `text` at `pixels`, for the caret.
    int textWidth(const std::string& text, int pixels);
    int fontHeight(int pixels);

    // Frees what went unused for a while and what lost its source.
    void endFrame(int64_t frame);

private:
    struct GpuTexture {
        unsigned id = 0;
        std::weak_ptr<Texture> source;
        uint64_t version = 0;
    };
    void* font(int pixels);

    std::unordered_map<const Mesh*, MeshBuffers> meshes_;
    std::unordered_map<const Texture*, GpuTexture> textures_;
    std::map<std::tuple<std::string, int, int, int>, TextImage> texts_;
    std::map<int, void*> fonts_;
    unsigned white_ = 0;
    int64_t frame_ = 0;
    bool fontMissing_ = false;
};

} // namespace tg
