// Triangle meshes: the primitives and the models composed of them, one index list per material
// slot.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace tg {

struct Vertex {
    Vec3 position{0};
    Vec3 normal{0, 1, 0};
    Vec2 uv{0};
};

class Mesh {
public:
    std::string name;
    std::vector<Vertex> vertices;
    // Triangles of material slot i; front faces wind clockwise seen from outside.
    std::vector<std::vector<uint32_t>> submeshes;
    uint64_t version = 0; // bumped on change, so the GPU copy is renewed
    Vec3 boundsMin{0}, boundsMax{0};

    // Fewer triangles in the same slots, for when the mesh is small on screen: null when there
    // is none or the mesh changed since it was made. It may have a coarse version in turn.
    const std::shared_ptr<Mesh>& coarse() const;
    // How far, in the mesh's units, the coarse version strays from the finest one at most; it
    // grows along the chain of coarse versions.
    float coarseError() const { return coarseError_; }
    void setCoarse(std::shared_ptr<Mesh> c, float error);

    void recalculateBounds();
    size_t triangleCount() const;
    // Adds `part`'s triangles, placed by `placement`, to material slot `slot`.
    void append(const Mesh& part, const Mat4& placement, int slot);

    // The primitives: a unit box, a cylinder of radius 0.5 and height 2 along
    // Y, a 10 x 10 plane facing up, a unit quad facing -Z, a sphere of radius 0.5.
    // By name, the round ones come with a coarse version.
    static std::shared_ptr<Mesh> box();
    static std::shared_ptr<Mesh> cylinder(int segments = 20);
    static std::shared_ptr<Mesh> plane();
    static std::shared_ptr<Mesh> quad();
    static std::shared_ptr<Mesh> sphere(int segments = 16);
    // "Box" (or "Cube"), "Cylinder", "Plane", "Quad", "Sphere"; null otherwise.
    static std::shared_ptr<Mesh> primitive(const std::string& name);

private:
    std::shared_ptr<Mesh> coarse_;
    uint64_t coarseOf_ = 0; // the version it was made for
    float coarseError_ = 0;
};

// Scene fields name them; read in the .cpp, where the JSON is.
template <class> struct FieldTag;
struct FieldCodec;
const FieldCodec& fieldCodec(FieldTag<std::shared_ptr<Mesh>>);

} // namespace tg
