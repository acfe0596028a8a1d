// The primitive meshes, and composing them into models.
#include "platform/render/mesh.h"

#include <array>
#include <cmath>

namespace tg {

namespace {

constexpr float kPi = 3.14159265358979f;

// Keeps one rule for every primitive: cross(b - a, c - a) points outward,
// which is clockwise seen from outside in this left-handed world.
void addTriangle(std::vector<uint32_t>& out, const std::vector<Vertex>& v, uint32_t a, uint32_t b,
                 uint32_t c, Vec3 outward) {
    Vec3 n = glm::cross(v[b].position - v[a].position, v[c].position - v[a].position);
    if (glm::dot(n, outward) < 0)
        std::swap(b, c);
    out.insert(out.end(), {a, b, c});
}

uint32_t addVertex(Mesh& m, Vec3 p, Vec3 n, Vec2 uv) {
    m.vertices.push_back({p, n, uv});
    return static_cast<uint32_t>(m.vertices.size() - 1);
}

// A flat face through four corners in order around it.
void addFace(Mesh& m, Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, Vec3 n) {
    auto& tris = m.submeshes[0];
    uint32_t a = addVertex(m, p0, n, {0, 0}), b = addVertex(m, p1, n, {1, 0});
    uint32_t c = addVertex(m, p2, n, {1, 1}), d = addVertex(m, p3, n, {0, 1});
    addTriangle(tris, m.vertices, a, b, c, n);
    addTriangle(tris, m.vertices, a, c, d, n);
}

std::shared_ptr<Mesh> fresh(const char* name) {
    auto m = std::make_shared<Mesh>();
    m->name = name;
    m->submeshes.resize(1);
    return m;
}

} // namespace

void Mesh::recalculateBounds() {
    if (vertices.empty()) {
        boundsMin = boundsMax = Vec3(0);
        return;
    }
    boundsMin = boundsMax = vertices[0].position;
    for (const Vertex& v : vertices) {
        boundsMin = glm::min(boundsMin, v.position);
        boundsMax = glm::max(boundsMax, v.position);
    }
}

size_t Mesh::triangleCount() const {
    size_t n = 0;
    for (const auto& s : submeshes)
        n += s.size() / 3;
    return n;
}

void Mesh::append(const Mesh& part, const Mat4& placement, int slot) {
    if (slot < 0)
        slot = 0;
    if (static_cast<int>(submeshes.size()) <= slot)
        submeshes.resize(slot + 1);
    auto base = static_cast<uint32_t>(vertices.size());
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(placement)));
    // A mirroring scale turns the winding inside out; swap to keep faces outward.
    bool mirrored = glm::determinant(glm::mat3(placement)) < 0;
    for (const Vertex& v : part.vertices)
        vertices.push_back(
            {Vec3(placement * Vec4(v.position, 1)), glm::normalize(normalMatrix * v.normal), v.uv});
    auto& out = submeshes[slot];
    for (const auto& s : part.submeshes)
        for (size_t i = 0; i + 2 < s.size(); i += 3) {
            out.push_back(base + s[i]);
            out.push_back(base + (mirrored ? s[i + 2] : s[i + 1]));
            out.push_back(base + (mirrored ? s[i + 1] : s[i + 2]));
        }
    recalculateBounds();
    ++version;
    coarse_.reset(); // no longer the same shape, and its GPU copy can go
}

std::shared_ptr<Mesh> Mesh::box() {
    auto m = fresh("Box");
    const float h = 0.5f;
    addFace(*m, {-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h}, {0, 0, -1}); // back (-Z)
    addFace(*m, {h, -h, h}, {-h, -h, h}, {-h, h, h}, {h, h, h}, {0, 0, 1});      // front (+Z)
    addFace(*m, {-h, -h, h}, {-h, -h, -h}, {-h, h, -h}, {-h, h, h}, {-1, 0, 0}); // left
    addFace(*m, {h, -h, -h}, {h, -h, h}, {h, h, h}, {h, h, -h}, {1, 0, 0});      // right
    addFace(*m, {-h, h, -h}, {h, h, -h}, {h, h, h}, {-h, h, h}, {0, 1, 0});      // top
    addFace(*m, {-h, -h, h}, {h, -h, h}, {h, -h, -h}, {-h, -h, -h}, {0, -1, 0}); // bottom
    m->recalculateBounds();
    return m;
}

std::shared_ptr<Mesh> Mesh::cylinder(int segments) {
    auto m = fresh("Cylinder");
    auto& tris = m->submeshes[0];
    const float r = 0.5f, h = 1.0f;
    // Neighbouring segments share their edge's vertices (the side's smooth normal, the caps'
    // rims and centres): the same triangles for well under half the vertices to transform. The
    // seam keeps its own pair, where the side's texture wraps.
    std::vector<Vec3> around(static_cast<size_t>(segments) + 1);
    for (int i = 0; i <= segments; ++i) {
        float a = 2 * kPi * i / segments;
        around[i] = {std::cos(a), 0, std::sin(a)};
    }
    auto column = [&](int i, float y, float v) {
        float u = static_cast<float>(i) / segments;
        return addVertex(*m, around[i] * r + Vec3(0, y, 0), around[i], {u, v});
    };
    std::vector<uint32_t> bottom, top;
    for (int i = 0; i <= segments; ++i) {
        bottom.push_back(column(i, -h, 0));
        top.push_back(column(i, h, 1));
    }
    struct Cap {
        uint32_t centre;
        std::vector<uint32_t> rim;
    };
    std::array<Cap, 2> caps;
    for (int k = 0; k < 2; ++k) {
        Vec3 n{0, k == 0 ? -h : h, 0};
        caps[k].centre = addVertex(*m, n, glm::normalize(n), {0.5f, 0.5f});
        for (int i = 0; i <= segments; ++i)
            caps[k].rim.push_back(
                addVertex(*m, around[i] * r + n, glm::normalize(n),
                          {0.5f + around[i].x * 0.5f, 0.5f + around[i].z * 0.5f}));
    }
    for (int i = 0; i < segments; ++i) {
        Vec3 out = glm::normalize(around[i] + around[i + 1]);
        addTriangle(tris, m->vertices, bottom[i], bottom[i + 1], top[i + 1], out);
        addTriangle(tris, m->vertices, bottom[i], top[i + 1], top[i], out);
        for (int k = 0; k < 2; ++k)
            addTriangle(tris, m->vertices, caps[k].centre, caps[k].rim[i], caps[k].rim[i + 1],
                        {0, k == 0 ? -1.0f : 1.0f, 0});
    }
    m->recalculateBounds();
    return m;
}

std::shared_ptr<Mesh> Mesh::plane() {
    auto m = fresh("Plane");
    addFace(*m, {-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}, {0, 1, 0});
    m->recalculateBounds();
    return m;
}

std::shared_ptr<Mesh> Mesh::quad() {
    auto m = fresh("Quad");
    addFace(*m, {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0, -1});
    m->recalculateBounds();
    return m;
}

std::shared_ptr<Mesh> Mesh::sphere(int segments) {
    auto m = fresh("Sphere");
    int rings = segments / 2;
    for (int y = 0; y <= rings; ++y)
        for (int x = 0; x <= segments; ++x) {
            float v = static_cast<float>(y) / rings, u = static_cast<float>(x) / segments;
            float theta = v * kPi, phi = u * 2 * kPi;
            Vec3 n{std::sin(theta) * std::cos(phi), -std::cos(theta),
                   std::sin(theta) * std::sin(phi)};
            addVertex(*m, n * 0.5f, n, {u, v});
        }
    auto& tris = m->submeshes[0];
    for (int y = 0; y < rings; ++y)
        for (int x = 0; x < segments; ++x) {
            auto at = [&](int xx, int yy) {
                return static_cast<uint32_t>(yy * (segments + 1) + xx);
            };
            uint32_t a = at(x, y), b = at(x + 1, y), c = at(x + 1, y + 1), d = at(x, y + 1);
            Vec3 out = m->vertices[a].normal + m->vertices[c].normal;
            if (y > 0)
                addTriangle(tris, m->vertices, a, b, c, out);
            if (y < rings - 1)
                addTriangle(tris, m->vertices, a, c, d, out);
        }
    m->recalculateBounds();
    return m;
}

const std::shared_ptr<Mesh>& Mesh::coarse() const {
    static const std::shared_ptr<Mesh> none;
    return coarse_ && coarseOf_ == version ? coarse_ : none;
}

void Mesh::setCoarse(std::shared_ptr<Mesh> c, float error) {
    coarse_ = std::move(c);
    coarseOf_ = version;
    coarseError_ = error;
}

namespace {

// How far a circle of radius 0.5 drawn with `segments` sides strays from the true one.
float roundError(int segments) {
    return 0.5f * (1 - std::cos(kPi / static_cast<float>(segments)));
}

// Ever fewer sides for a round mesh drawn with `full`, down to `fewest`, each the coarse version
// of the one before: the nearer it is, the finer the one that looks the same.
template <class Make> std::shared_ptr<Mesh> withCoarseVersions(int full, int fewest, Make make) {
    std::shared_ptr<Mesh> m = make(full);
    Mesh* at = m.get();
    for (int segments : {16, 12, 10, 8, 6, 4})
        if (segments < full && segments >= fewest) {
            auto c = make(segments);
            Mesh* next = c.get();
            at->setCoarse(std::move(c), roundError(segments));
            at = next;
        }
    return m;
}

} // namespace

std::shared_ptr<Mesh> Mesh::primitive(const std::string& name) {
    if (name == "Box" || name == "Cube")
        return box();
    if (name == "Cylinder")
        // A prism strays from its circle by the same rule at any number of sides.
        return withCoarseVersions(20, 4, [](int n) { return cylinder(n); });
    if (name == "Plane")
        return plane();
    if (name == "Quad")
        return quad();
    if (name == "Sphere")
        // Below eight, a sphere's faces stray farther than its rim does.
        return withCoarseVersions(16, 8, [](int n) { return sphere(n); });
    return nullptr;
}

} // namespace tg
