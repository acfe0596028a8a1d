// Bullet shapes for the collider types, with the object's scale baked in.
#include <algorithm>
#include <btBulletDynamicsCommon.h>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/physics/physics_internal.h"

namespace tg {

namespace {

// Turns a collider and its object's scale into a Bullet shape plus the offset of its centre.
// Boxes, spheres and capsules become single shapes; ground becomes a triangle mesh, a compound of
// boxes, or a compound holding both. Sizes use the scale's absolute value while positions keep its
// sign, so mirrored objects still get positive extents. This constant is the floor for half
// extents and radii, which keeps flat or zero-sized colliders from becoming degenerate.
constexpr float kTiny = 1e-4f;

btVector3 toBt(Vec3 v) {
    return {v.x, v.y, v.z};
}

std::unique_ptr<btBoxShape> makeBox(Vec3 size) {
    Vec3 half = glm::max(glm::abs(size) * 0.5f, Vec3(kTiny));
    auto box = std::make_unique<btBoxShape>(toBt(half));
    // Bullet keeps its margin inside the box; thin boxes need a thinner one.
    float smallest = std::min({half.x, half.y, half.z});
    // A size of (2, 0, 4) has a smallest half extent of 0.0001, so its margin is at most 0.00005.
    box->setMargin(std::min(box->getMargin(), smallest * 0.5f));
    return box;
}

// Everything a ground collider's shape needs alive: the root refers to the rest.
struct GroundShape {
    // Members are destroyed in reverse order: the root goes before the parts it points to, and
    // those before the mesh data. Keep this order.
    std::unique_ptr<btTriangleMesh> mesh;
    std::vector<std::unique_ptr<btCollisionShape>> parts;
    std::unique_ptr<btCollisionShape> root;
};

std::shared_ptr<btCollisionShape> buildGround(const GroundCollider& g, Vec3 scale) {
    auto held = std::make_shared<GroundShape>();
    std::unique_ptr<btCollisionShape> meshShape;
    int count = static_cast<int>(g.vertices.size());
    // Leftover indices are dropped: 7 indices make two triangles. Adding 2 to i, rather than
    // subtracting from the size, avoids unsigned wraparound on a short list.
    for (size_t i = 0; i + 2 < g.triangles.size(); i += 3) {
        int a = g.triangles[i], b = g.triangles[i + 1], c = g.triangles[i + 2];
        // A triangle naming a vertex that is not there would read outside the list.
        if (std::min({a, b, c}) < 0 || std::max({a, b, c}) >= count)
            continue;
        // Made on the first usable triangle, so a list with none builds no mesh shape.
        if (!held->mesh)
            held->mesh = std::make_unique<btTriangleMesh>();
        held->mesh->addTriangle(toBt(g.vertices[a] * scale), toBt(g.vertices[b] * scale),
                                toBt(g.vertices[c] * scale));
    }
    if (held->mesh)
        meshShape = std::make_unique<btBvhTriangleMeshShape>(held->mesh.get(), true);

    if (g.pieces.empty()) {
        if (!meshShape)
            return nullptr;
        held->root = std::move(meshShape);
    } else {
        // Many pieces: let the compound keep a tree of them.
        auto compound = std::make_unique<btCompoundShape>(g.pieces.size() > 8);
        for (const GroundPiece& p : g.pieces) {
            auto box = makeBox(p.size * glm::abs(scale));
            btTransform local(btQuaternion::getIdentity(), toBt(p.center * scale));
            Quat q = quatFromEuler(p.rotation);
            local.setRotation(btQuaternion(q.x, q.y, q.z, q.w));
            compound->addChildShape(local, box.get());
            // The compound stores only a raw pointer, so the box must be owned here for as long as
            // the root lives.
            held->parts.push_back(std::move(box));
        }
        if (meshShape) {
            compound->addChildShape(btTransform::getIdentity(), meshShape.get());
            held->parts.push_back(std::move(meshShape));
        }
        held->root = std::move(compound);
    }
    btCollisionShape* root = held->root.get();
    // Points at the root but shares ownership of the whole GroundShape, so the mesh and parts live
    // as long as any copy of this pointer.
    return std::shared_ptr<btCollisionShape>(held, root);
}

} // namespace

BuiltShape buildShape(const Collider& c, Vec3 scale) {
    Vec3 s = glm::abs(scale);
    BuiltShape out;
    out.offset = c.center * scale;
    if (auto* box = dynamic_cast<const BoxCollider*>(&c)) {
        out.shape = makeBox(box->size * s);
    } else if (auto* sphere = dynamic_cast<const SphereCollider*>(&c)) {
        // A sphere cannot stretch, so the largest axis wins: radius 0.5 at scale (1, 3, 2) gives
        // 1.5.
        float r = std::max(std::abs(sphere->radius) * std::max({s.x, s.y, s.z}), kTiny);
        out.shape = std::make_shared<btSphereShape>(r);
    } else if (auto* cap = dynamic_cast<const CapsuleCollider*>(&c)) {
        int axis = std::clamp(cap->direction, 0, 2);
        // The radius follows the larger of the two scales across the capsule's axis; the height
        // follows the scale along it.
        float across = axis == 0   ? std::max(s.y, s.z)
                       : axis == 1 ? std::max(s.x, s.z)
                                   : std::max(s.x, s.y);
        float r = std::max(std::abs(cap->radius) * across, kTiny);
        // Bullet's height is the straight part between the caps.
        float straight = std::max(std::abs(cap->height) * s[axis] - 2 * r, 0.0f);
        if (axis == 0)
            out.shape = std::make_shared<btCapsuleShapeX>(r, straight);
        else if (axis == 1)
            out.shape = std::make_shared<btCapsuleShape>(r, straight);
        else
            out.shape = std::make_shared<btCapsuleShapeZ>(r, straight);
    } else if (auto* ground = dynamic_cast<const GroundCollider*>(&c)) {
        out.shape = buildGround(*ground, scale);
    }
    return out;
}

} // namespace tg
