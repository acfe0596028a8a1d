// Bullet's world behind the engine's colliders and bodies: sync, step, events and rays.
#include "platform/physics/physics.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <algorithm>
#include <btBulletDynamicsCommon.h>
#include <iterator>
#include <map>
#include <unordered_set>
#include <vector>

#include "platform/core/frame_stats.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_internal.h"
#include "platform/physics/rigidbody.h"

namespace tg {

namespace {

// Broadphase groups. Kinematic bodies meet neither the road nor each other,
// so traffic costs nothing against traffic; volumes (triggers) meet bodies only.
enum Group : int {
    // A pair needs consent from both sides: the group bit of one must be in the mask of the other.
    // Adding a bit to one mask alone changes nothing; its counterpart has to change with it.
    kDynamicGroup = 1,
    kStaticGroup = 2,
    kKinematicGroup = 4,
    kVolumeGroup = 8,      // a trigger with no body
    kBodyVolumeGroup = 16, // a trigger riding on a body
    kRayGroup = 32,
};
constexpr int kDynamicMask =
    kDynamicGroup | kStaticGroup | kKinematicGroup | kVolumeGroup | kBodyVolumeGroup | kRayGroup;
// Leaves out kVolumeGroup and kStaticGroup, so a trigger without a body does not pair with the
// static scene it stands in.
constexpr int kStaticMask = kDynamicGroup | kBodyVolumeGroup | kRayGroup;
constexpr int kKinematicMask = kDynamicGroup | kVolumeGroup | kBodyVolumeGroup | kRayGroup;
constexpr int kVolumeMask = kDynamicGroup | kKinematicGroup | kBodyVolumeGroup;
// Unlike a kinematic body, a volume riding on one does meet static colliders, so it can report
// entering a piece of ground.
constexpr int kBodyVolumeMask =
    kDynamicGroup | kStaticGroup | kKinematicGroup | kVolumeGroup | kBodyVolumeGroup;
// Both volume groups are missing, so triggers drop out of a ray before their shape is tested.
constexpr int kRayMask = kDynamicGroup | kStaticGroup | kKinematicGroup;

// What a Bullet object's user pointer points at.
enum Owner : int { kColliderOwner = 1, kBodyOwner = 2 };

constexpr float kMinMass = 1e-3f; // a dynamic body of mass 0 would turn static

btVector3 toBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
Vec3 fromBt(const btVector3& v) {
    return {float(v.x()), float(v.y()), float(v.z())};
}
btQuaternion toBt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
Quat fromBt(const btQuaternion& q) {
    // Quat takes w first, btQuaternion takes it last; passing the four in the same order would
    // scramble the rotation.
    return Quat(float(q.w()), float(q.x()), float(q.y()), float(q.z()));
}

// The result carries rotation and position but no scale. The offset is turned and added as it is,
// so it must already be in world units; the object's scale goes into buildShape instead.
btTransform poseOf(const Transform& t, Vec3 offset = Vec3(0)) {
    Quat r = t.rotation();
    return btTransform(toBt(r), toBt(t.position() + r * offset));
}

struct BodyEntry;

// What physics knows of one live collider. It is either a child of a body's compound or has an
// object of its own, or neither when buildShape gave no shape. Entries live in a std::map, whose
// nodes stay put, so Bullet's user pointers and BodyEntry::parts can point at them until they are
// erased.
struct ColliderEntry {
    Collider* collider = nullptr;
    BuiltShape shape;
    BodyEntry* attached = nullptr;             // the nearest live body above, for triggers too
    bool inCompound = false;                   // a solid part of `attached`'s shape
    std::unique_ptr<btCollisionObject> object; // its own object otherwise
    // The transform version last given to `object`; beforeStep moves the object when the two
    // differ.
    uint64_t poseVersion = 0;
};

class WheelRaycaster;

// One live rigid body. Members are destroyed from the bottom up, so the vehicle goes before the
// raycaster and the body it points to, and the body before its compound: keep that order when
// adding fields.
struct BodyEntry {
    Rigidbody* rb = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<std::shared_ptr<btCollisionShape>> shapes; // the compound's children, kept alive
    std::vector<ColliderEntry*> parts;                     // by compound child index
    std::unique_ptr<WheelRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
    bool needsRebuild = true;
    bool inWorld = false;
    // What Bullet was last given, to tell the game's changes from ours.
    bool kinematic = false;
    float mass = 0;
    bool gravity = true;
    // Kept in the game's units, degrees per second for the angular one, so beforeStep can compare
    // them exactly with the Rigidbody's fields. Comparing after a conversion to radians and back
    // could show changes nobody made.
    Vec3 velocity{0}, angularVelocity{0};
    uint64_t poseVersion = 0;
    bool dynamic() const { return !kinematic; }
};

// Finds the collider behind a Bullet object. A collider's own object names it directly and `part`
// is ignored; for a body `part` is the compound child index, which matches `parts` because rebuild
// fills both in one loop.
ColliderEntry* entryAt(const btCollisionObject* o, int part) {
    if (!o)
        return nullptr;
    if (o->getUserIndex() == kColliderOwner)
        return static_cast<ColliderEntry*>(o->getUserPointer());
    if (o->getUserIndex() == kBodyOwner) {
        auto* b = static_cast<BodyEntry*>(o->getUserPointer());
        if (part >= 0 && part < static_cast<int>(b->parts.size()))
            return b->parts[part];
        // Without a usable index a body of one part is still unambiguous. With several parts the
        // answer is null, and callers drop the hit or contact.
        return b->parts.size() == 1 ? b->parts[0] : nullptr;
    }
    return nullptr;
}

// The layer a Bullet object collides as: a body's object's, or a lone collider's object's.
int layerOf(const btCollisionObject* o) {
    if (o->getUserIndex() == kColliderOwner)
        return static_cast<const ColliderEntry*>(o->getUserPointer())
            ->collider->gameObject()
            ->layer;
    if (o->getUserIndex() == kBodyOwner)
        return static_cast<const BodyEntry*>(o->getUserPointer())->rb->gameObject()->layer;
    return 0;
}

// Bullet's own group test, then the layer matrix.
struct LayerFilter : btOverlapFilterCallback {
    const LayerMatrix* layers = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        // Installing an overlap callback replaces Bullet's built-in group and mask test, so it has
        // to be repeated here, in both directions.
        if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
            !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
            return false;
        auto* oa = static_cast<const btCollisionObject*>(a->m_clientObject);
        auto* ob = static_cast<const btCollisionObject*>(b->m_clientObject);
        // A proxy without a client object has no layer to look up and passes on its groups alone.
        return !oa || !ob || layers->collide(layerOf(oa), layerOf(ob));
    }
};

// The nearest hit that counts. A ray never sees a shape it starts inside.
struct NearestSolid : btCollisionWorld::RayResultCallback {
    bool skipIgnoredLayer = true;
    const btCollisionObject* skip = nullptr;
    const LayerMatrix* layers = nullptr; // when set, only what `layer` collides with
    int layer = 0;
    ColliderEntry* hit = nullptr;
    btVector3 normal{0, 0, 0};

    NearestSolid() {
        m_collisionFilterGroup = kRayGroup;
        m_collisionFilterMask = kRayMask;
        // Bullet's default cast strays by decimetres on a road box a kilometre long.
        m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r,
                             bool normalInWorldSpace) override {
        // Returning the old fraction tells Bullet the hit does not count. The ray is not
        // shortened, so a skipped object does not hide what stands behind it; the same goes for
        // the rejections below.
        if (r.m_collisionObject == skip)
            return m_closestHitFraction;
        // For a compound, this field carries the child index. For a lone mesh it is a triangle
        // number, which entryAt ignores.
        int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderEntry* e = entryAt(r.m_collisionObject, part);
        // This reads the flag as it is now, while the broadphase group was chosen when the
        // collider was placed.
        if (!e || e->collider->isTrigger)
            return m_closestHitFraction;
        if (layers && !layers->collide(layer, layerOf(r.m_collisionObject)))
            return m_closestHitFraction;
        if (skipIgnoredLayer && e->collider->gameObject()->layer == Physics::kIgnoreRaycastLayer)
            return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        hit = e;
        normal = normalInWorldSpace
                     ? r.m_hitNormalLocal
                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

// Where a ray enters a box, exactly: the fraction along from..to and the face's
// normal. Nothing when it misses or starts inside, as with Bullet's own casts.
bool rayIntoBox(const btTransform& pose, const btVector3& half, const btVector3& from,
                const btVector3& to, btScalar& fraction, btVector3& normal) {
    // Works in the box's own frame, where the box is three slabs; the ray is inside it while it is
    // inside all three. Take half extents of 1 at the origin and a ray from z = -5 to z = 5: d.z
    // is 10, the z slab spans 0.4 to 0.6, x and y set no limit, so the fraction is 0.4 and the
    // normal (0, 0, -1).
    btTransform toLocal = pose.inverse();
    btVector3 a = toLocal(from), d = toLocal(to) - a;
    btScalar enter = -BT_LARGE_FLOAT, leave = BT_LARGE_FLOAT;
    int axis = -1;
    btScalar side = 0;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to a slab would divide by almost zero. It either lies outside the slab
        // and misses, or lies within it and leaves the interval as it was.
        if (btFabs(d[i]) < SIMD_EPSILON) {
            if (a[i] < -half[i] || a[i] > half[i])
                return false;
            continue;
        }
        btScalar t1 = (-half[i] - a[i]) / d[i], t2 = (half[i] - a[i]) / d[i];
        btScalar facing = -1;
        // t1 belongs to the low face. If it comes second, the ray runs toward the negative side
        // and enters through the high face, so the normal turns positive.
        if (t1 > t2) {
            std::swap(t1, t2);
            facing = 1;
        }
        // The latest entry over the three axes is the real one, and its axis gives the face that
        // was struck.
        if (t1 > enter) {
            enter = t1;
            axis = i;
            side = facing;
        }
        leave = std::min(leave, t2);
        if (enter > leave)
            return false;
    }
    // A negative `enter` means the ray starts inside the box or past it, and one above 1 means the
    // box lies beyond the end. The axis stays -1 when no slab limited the ray.
    if (axis < 0 || enter < 0 || enter > 1)
        return false;
    btVector3 n(0, 0, 0);
    n[axis] = side;
    fraction = enter;
    normal = pose.getBasis() * n;
    return true;
}

bool isBox(const btCollisionShape* s) {
    return s->getShapeType() == BOX_SHAPE_PROXYTYPE;
}

// Bullet's broadphase walk for one ray. Boxes and bodies made of boxes (most of
// the scene: vehicles, barriers, road pieces) are tested here exactly and
// cheaply; everything else goes to Bullet's own test.
class RayWalk : public btBroadphaseRayCallback {
public:
    RayWalk(const btVector3& from, const btVector3& to, NearestSolid& result)
        : from_(from), to_(to), result_(result) {
        // Bullet's tree walk reads the inverse direction, the signs and the length from the base
        // class, so they must be set before rayTest. A zero component gets a huge inverse instead
        // of a division by zero. As `dir` has length 1, m_lambda_max is the ray's length: 50 for a
        // ray of 50 units.
        btVector3 dir = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = dir[i] == 0 ? BT_LARGE_FLOAT : 1 / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = dir.dot(to - from);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        // Nothing can be nearer than a hit at fraction 0, so further tests are pointless.
        if (result_.m_closestHitFraction == 0)
            return false;
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        // Applies the ray's group and mask to the object; true here means go on with the next one.
        if (!result_.needsCollision(object->getBroadphaseHandle()))
            return true;
        const btCollisionShape* shape = object->getCollisionShape();
        const btTransform& pose = object->getWorldTransform();
        if (isBox(shape)) {
            box(object, static_cast<const btBoxShape*>(shape), pose, -1);
        } else if (auto* compound = boxesOnly(shape)) {
            for (int i = 0; i < compound->getNumChildShapes(); ++i)
                box(object, static_cast<const btBoxShape*>(compound->getChildShape(i)),
                    pose * compound->getChildTransform(i), i);
        } else {
            // Shares `result_` with the box tests, so a nearer hit found by either route limits
            // the other, and the filters in addSingleResult hold for both.
            btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from_),
                                            btTransform(btQuaternion::getIdentity(), to_), object,
                                            shape, pose, result_);
        }
        return true;
    }

private:
    // Returns the compound if each child is a box, otherwise null. The compounds made in rebuild
    // have no tree, so a vehicle built of boxes takes the quick path; a single sphere or capsule
    // among the parts sends the whole body to Bullet's test.
    static const btCompoundShape* boxesOnly(const btCollisionShape* shape) {
        if (shape->getShapeType() != COMPOUND_SHAPE_PROXYTYPE)
            return nullptr;
        auto* compound = static_cast<const btCompoundShape*>(shape);
        if (compound->getDynamicAabbTree())
            return nullptr; // large grounds: Bullet walks its tree
        for (int i = 0; i < compound->getNumChildShapes(); ++i)
            if (!isBox(compound->getChildShape(i)))
                return nullptr;
        return compound;
    }

    void box(const btCollisionObject* object, const btBoxShape* shape, const btTransform& pose,
             int part) {
        btScalar fraction;
        btVector3 normal;
        // btBoxShape stores its half extents with the margin taken off; the call adds it back, so
        // the ray meets the box at its full size.
        if (!rayIntoBox(pose, shape->getHalfExtentsWithMargin(), from_, to_, fraction, normal))
            return;
        // addSingleResult does not compare fractions itself. Without this test, a farther box
        // visited later would overwrite a nearer hit.
        if (fraction >= result_.m_closestHitFraction)
            return;
        btCollisionWorld::LocalShapeInfo info;
        info.m_shapePart = -1;
        info.m_triangleIndex = part;
        // A lone box passes no shape info, which addSingleResult reads as part -1. The normal is
        // already in world space, hence the true below.
        btCollisionWorld::LocalRayResult r(object, part >= 0 ? &info : nullptr, normal, fraction);
        result_.addSingleResult(r, true);
    }

    btVector3 from_, to_;
    NearestSolid& result_;
};

// The nearest solid hit along from..to, as `result` filters it.
void nearestSolid(btCollisionWorld& world, const btVector3& from, const btVector3& to,
                  NearestSolid& result) {
    RayWalk walk(from, to, result);
    world.getBroadphase()->rayTest(from, to, walk);
}

// Wheel rays see what is solid and what the vehicle's body collides with, apart
// from the body itself, layer 2 included: a wheel rolls through what the body passes.
class WheelRaycaster : public btVehicleRaycaster {
public:
    // Holds references, so the chassis body must outlive the raycaster. Because `layers` is a
    // reference too, a later setLayers applies to the wheels without making the vehicle again.
    WheelRaycaster(btDynamicsWorld& world, const btCollisionObject& chassis,
                   const LayerMatrix& layers)
        : world_(world), chassis_(chassis), layers_(layers) {}
    void* castRay(const btVector3& from, const btVector3& to,
                  btVehicleRaycasterResult& result) override {
        NearestSolid cb;
        cb.skipIgnoredLayer = false;
        cb.skip = &chassis_;
        cb.layers = &layers_;
        cb.layer = layerOf(&chassis_);
        nearestSolid(world_, from, to, cb);
        // Null tells the vehicle that this wheel has no ground under it.
        if (!cb.hit)
            return nullptr;
        result.m_hitPointInWorld = from.lerp(to, cb.m_closestHitFraction);
        result.m_hitNormalInWorld = cb.normal.normalized();
        result.m_distFraction = cb.m_closestHitFraction;
        return const_cast<btCollisionObject*>(cb.m_collisionObject);
    }

private:
    btDynamicsWorld& world_;
    const btCollisionObject& chassis_;
    const LayerMatrix& layers_;
};

// Two colliders touching after a step; `a` is the one registered first.
struct Touch {
    uint64_t first = 0, second = 0;
    Collider* a = nullptr;
    Collider* b = nullptr;
    Vec3 point{0};
    Vec3 normal{0}; // toward a
    // Order and equality look at the two serials and leave out point and normal. A pair whose
    // contact point wandered between steps is therefore still the same touch, and no second enter
    // event follows.
    bool operator<(const Touch& o) const {
        return first != o.first ? first < o.first : second < o.second;
    }
    bool operator==(const Touch& o) const { return first == o.first && second == o.second; }
};

// Keeps a destroyed collider, its object and the objects above it in memory
// until the leave events that name it have gone out.
using KeepAlive = std::vector<std::shared_ptr<Object>>;

} // namespace

// Changes from the game collect in the dirty lists, and sync brings them into Bullet before a step
// or a ray. A step then runs beforeStep, Bullet, afterStep and sendEvents. The Bullet parts are
// declared in the order they depend on each other, so `dynamics` is built after the dispatcher,
// broadphase and solver it points to and destroyed before them.
struct Physics::Impl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};

    // Starts at 1 because a serial of 0 means not registered yet. Colliders and bodies draw from
    // the same counter.
    uint64_t nextSerial = 1;
    std::map<uint64_t, ColliderEntry> colliders; // by serial: a fixed order, run after run
    std::map<uint64_t, BodyEntry> bodies;
    // Raw pointers, possibly with duplicates: sync copes with repeats, and forget removes a
    // component that is being destroyed.
    std::vector<Collider*> dirtyColliders;
    std::vector<Rigidbody*> dirtyBodies;
    bool dirty = false;

    std::vector<Touch> inside;   // trigger pairs after the last step
    std::vector<Touch> touching; // contact pairs after the last step
    std::vector<KeepAlive> graveyard;

    // `projectLayers` is the project's own matrix, kept for reading back; `layers` is the one in
    // force, which the filter and wheel rays point to.
    LayerMatrix projectLayers, layers;
    LayerFilter filter;

    Impl() {
        dynamics.setGravity(btVector3(0, -9.81f, 0));
        filter.layers = &layers;
        dynamics.getPairCache()->setOverlapFilterCallback(&filter);
    }

    // Pairs already made were filtered with the old matrix: every proxy is made again.
    void setLayers(const LayerMatrix& m) {
        // An equal matrix returns early, since making the proxies again costs work for each object
        // in the world.
        if (m == layers)
            return;
        layers = m;
        btCollisionObjectArray& all = dynamics.getCollisionObjectArray();
        for (int i = 0; i < all.size(); ++i)
            dynamics.refreshBroadphaseProxy(all[i]);
    }

    ~Impl() {
        // The held objects' components find the physics gone and ask nothing.
        graveyard.clear();
        // The maps are destroyed before `dynamics`, which still holds plain pointers to their
        // objects, so the objects have to be taken out of the world first.
        for (auto& [serial, b] : bodies)
            if (b.inWorld)
                dynamics.removeRigidBody(b.body.get());
        for (auto& [serial, c] : colliders)
            if (c.object)
                dynamics.removeCollisionObject(c.object.get());
    }

    ColliderEntry* find(const Collider& c) {
        auto it = colliders.find(c.serial_);
        return it == colliders.end() ? nullptr : &it->second;
    }
    BodyEntry* find(const Rigidbody& rb) {
        auto it = bodies.find(rb.serial_);
        return it == bodies.end() ? nullptr : &it->second;
    }

    // ---- bringing changes in ----------------------------------------------------

    void sync() {
        // Makes the call cheap when nothing changed, so each raycast can afford it.
        if (!dirty)
            return;
        // Bodies first: a body that comes or goes moves the colliders below it.
        auto changedBodies = std::move(dirtyBodies);
        dirtyBodies.clear();
        for (Rigidbody* rb : changedBodies) {
            bool live = rb->isActiveAndEnabled();
            // Compares the state now with what is registered, not the events in between: a body
            // switched off and on again before this sync keeps its entry, its Bullet body and its
            // vehicle.
            BodyEntry* b = find(*rb);
            if (live && !b) {
                addBody(*rb);
                for (Collider* c : rb->gameObject()->getComponentsInChildren<Collider>())
                    dirtyColliders.push_back(c);
            } else if (!live && b) {
                removeBody(*b);
            }
        }
        // Taken after the body loop because that loop adds to the list, both for bodies that came
        // and for bodies that went.
        auto changed = std::move(dirtyColliders);
        dirtyColliders.clear();
        std::unordered_set<uint64_t> seen;
        for (Collider* c : changed) {
            // A collider can be listed more than once, by its own switch and by its body; it is
            // handled once per sync.
            if (!seen.insert(c->serial_).second)
                continue;
            ColliderEntry* e = find(*c);
            if (!c->isActiveAndEnabled()) {
                if (e) {
                    // Must come before the erase: it removes the collider's object from the world,
                    // or marks the body whose compound still contains the shape.
                    unplace(*e);
                    colliders.erase(c->serial_);
                }
                continue;
            }
            if (!e) {
                // The shape is built once, with the scale of this moment, and place reuses it when
                // the collider changes bodies. A sync that finds the collider switched off erases
                // the entry, so the next time on builds a new shape.
                e = &colliders[c->serial_];
                e->collider = c;
                e->shape = buildShape(*c, c->transform().lossyScale());
            }
            place(*e);
        }
        // Waits until the colliders are placed, so a body with five changed parts is rebuilt once,
        // not five times.
        for (auto& [serial, b] : bodies)
            if (b.needsRebuild)
                rebuild(b);
        dirty = false;
    }

    // Creates the Bullet body but leaves it out of the world. It starts with mass 0 and an empty
    // compound; needsRebuild makes the end of the same sync fill in shape, mass and filter.
    void addBody(Rigidbody& rb) {
        BodyEntry& b = bodies[rb.serial_];
        b.rb = &rb;
        b.compound = std::make_unique<btCompoundShape>(false);
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, b.compound.get());
        b.body = std::make_unique<btRigidBody>(info);
        b.body->setUserIndex(kBodyOwner);
        b.body->setUserPointer(&b);
        b.body->setCenterOfMassTransform(poseOf(rb.transform()));
        b.body->setLinearVelocity(toBt(rb.velocity));
        b.body->setAngularVelocity(toBt(glm::radians(rb.angularVelocity)));
        b.velocity = rb.velocity;
        b.angularVelocity = rb.angularVelocity;
        // Recording version and velocities here keeps the first beforeStep from taking the
        // starting state for a teleport or a change of speed.
        b.poseVersion = rb.transform().version();
        b.needsRebuild = true;
    }

    void removeBody(BodyEntry& b) {
        if (b.inWorld)
            dynamics.removeRigidBody(b.body.get());
        // The entry is about to be erased, so no collider may keep a pointer to it. Those attached
        // are queued to be placed again, on a live body further up or as static. Called from the
        // body loop in sync, they are handled in that sync; called from forget, they wait for the
        // next.
        for (auto& [serial, c] : colliders)
            if (c.attached == &b) {
                c.attached = nullptr;
                c.inCompound = false;
                dirtyColliders.push_back(c.collider);
                dirty = true;
            }
        bodies.erase(b.rb->serial_);
    }

    // Takes a collider out of wherever it was in Bullet.
    void unplace(ColliderEntry& e) {
        // The compound is not edited here. It keeps the child until rebuild, which its shared
        // pointer in `shapes` allows.
        if (e.inCompound && e.attached)
            e.attached->needsRebuild = true;
        if (e.object) {
            dynamics.removeCollisionObject(e.object.get());
            e.object.reset();
        }
        e.inCompound = false;
        e.attached = nullptr;
    }

    void place(ColliderEntry& e) {
        // Starting from nowhere lets the same call serve a new collider and one that moves from
        // one body to another.
        unplace(e);
        Rigidbody* rb = e.collider->attachedRigidbody();
        // The body may be live but not registered yet, which gives null and a static placement.
        // When sync adds that body, it queues the colliders below it and they come through here
        // again.
        e.attached = rb ? find(*rb) : nullptr;
        if (!e.shape.shape)
            return;
        bool ground = dynamic_cast<GroundCollider*>(e.collider) != nullptr;
        // A solid part merges into its body's compound. Triggers and ground keep an object of
        // their own, a trigger so that it does not push, ground so that it stands still.
        if (e.attached && !e.collider->isTrigger && !ground) {
            e.inCompound = true;
            e.attached->needsRebuild = true;
            return;
        }
        e.object = std::make_unique<btCollisionObject>();
        e.object->setCollisionShape(e.shape.shape.get());
        e.object->setUserIndex(kColliderOwner);
        e.object->setUserPointer(&e);
        int flags = btCollisionObject::CF_STATIC_OBJECT;
        // Bullet still records contact points for such an object, which collectTouches reads, but
        // the solver does not push anything apart.
        if (e.collider->isTrigger)
            flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        e.object->setCollisionFlags(flags);
        e.object->setWorldTransform(poseOf(e.collider->transform(), e.shape.offset));
        e.poseVersion = e.collider->transform().version();
        int group = kStaticGroup, mask = kStaticMask;
        if (e.collider->isTrigger) {
            group = e.attached ? kBodyVolumeGroup : kVolumeGroup;
            mask = e.attached ? kBodyVolumeMask : kVolumeMask;
            // A body's own volume never needs testing against that body.
            if (e.attached)
                e.object->setIgnoreCollisionCheck(e.attached->body.get(), true);
        }
        dynamics.addCollisionObject(e.object.get(), group, mask);
    }

    // A body's shape is the compound of its solid parts, posed relative to it.
    void rebuild(BodyEntry& b) {
        b.needsRebuild = false;
        // Bullet's proxy and cached contacts belong to the old shape, so the body leaves the world
        // before the swap. Clearing the flag stops configure from removing it a second time.
        if (b.inWorld) {
            dynamics.removeRigidBody(b.body.get());
            b.inWorld = false;
        }
        auto compound = std::make_unique<btCompoundShape>(false);
        std::vector<std::shared_ptr<btCollisionShape>> shapes;
        std::vector<ColliderEntry*> parts;
        // Takes world poses into the body's frame. With no rotation, a body at (10, 0, 0) and a
        // collider at (10, 1, 0) give a child at (0, 1, 0).
        btTransform toBody = poseOf(b.rb->transform()).inverse();
        for (auto& [serial, c] : colliders) {
            if (c.attached != &b || !c.inCompound)
                continue;
            compound->addChildShape(toBody * poseOf(c.collider->transform(), c.shape.offset),
                                    c.shape.shape.get());
            shapes.push_back(c.shape.shape);
            parts.push_back(&c);
        }
        // The body must point at the new compound before the next line frees the old one. The
        // btRigidBody itself stays, so a vehicle built on it survives the rebuild.
        b.body->setCollisionShape(compound.get());
        b.compound = std::move(compound);
        b.shapes = std::move(shapes);
        b.parts = std::move(parts);
        configure(b);
    }

    // Mass, kinematic switch and gravity, then back into the world with the right filter.
    void configure(BodyEntry& b) {
        // Group and mask are fixed when a body is added, so switching between kinematic and
        // dynamic needs a removal and a new addition.
        if (b.inWorld)
            dynamics.removeRigidBody(b.body.get());
        Rigidbody& rb = *b.rb;
        btRigidBody& body = *b.body;
        b.kinematic = rb.isKinematic;
        b.mass = rb.mass;
        b.gravity = rb.useGravity;
        int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
        if (b.kinematic) {
            body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
            body.setMassProps(0, btVector3(0, 0, 0));
            // Forced, because setActivationState refuses to change a body that is already in
            // DISABLE_DEACTIVATION; the switch back to ACTIVE_TAG below depends on that too.
            body.forceActivationState(DISABLE_DEACTIVATION);
        } else {
            body.setCollisionFlags(flags);
            btScalar mass = std::max(rb.mass, kMinMass);
            btVector3 inertia(0, 0, 0);
            // Without parts the inertia stays zero, which Bullet treats as infinite: the body
            // falls but torque does not turn it.
            if (b.compound->getNumChildShapes() > 0)
                b.compound->calculateLocalInertia(mass, inertia);
            body.setMassProps(mass, inertia);
            // A vehicle's body must not fall asleep, or the wheels' forces would stop moving it.
            body.forceActivationState(b.vehicle ? DISABLE_DEACTIVATION : ACTIVE_TAG);
        }
        int bodyFlags = body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
        body.setFlags(b.gravity ? bodyFlags : bodyFlags | BT_DISABLE_WORLD_GRAVITY);
        body.updateInertiaTensor();
        dynamics.addRigidBody(&body, b.kinematic ? kKinematicGroup : kDynamicGroup,
                              b.kinematic ? kKinematicMask : kDynamicMask);
        // With the flag set, addRigidBody leaves the body's gravity alone, so an earlier value has
        // to be cleared by hand.
        if (!b.gravity)
            body.setGravity(btVector3(0, 0, 0));
        b.inWorld = true;
    }

    // ---- the step ----------------------------------------------------------------

    void beforeStep(float dt) {
        // First, so that the loops below work on the bodies and colliders that exist now.
        sync();
        for (auto& [serial, b] : bodies) {
            Rigidbody& rb = *b.rb;
            // These are plain fields that send no notice when the game writes them, so they are
            // compared with the last values given to Bullet before each step.
            if (rb.isKinematic != b.kinematic || rb.mass != b.mass || rb.useGravity != b.gravity)
                configure(b);
            const Transform& t = rb.transform();
            btRigidBody& body = *b.body;
            if (b.kinematic) {
                // Bullet works the kinematic velocity out from this move.
                if (t.version() != b.poseVersion)
                    body.setWorldTransform(poseOf(t));
            } else {
                // afterStep records the version after its own writes, so a difference here means
                // the game moved the object.
                if (t.version() != b.poseVersion) {
                    body.setCenterOfMassTransform(poseOf(t)); // a teleport keeps the velocity
                    // Bullet does not simulate a sleeping body, so a new pose or velocity has to
                    // wake it to take effect.
                    body.activate(true);
                }
                if (rb.velocity != b.velocity) {
                    body.setLinearVelocity(toBt(rb.velocity));
                    body.activate(true);
                }
                if (rb.angularVelocity != b.angularVelocity) {
                    body.setAngularVelocity(toBt(glm::radians(rb.angularVelocity)));
                    body.activate(true);
                }
            }
            b.poseVersion = t.version();
        }
        for (auto& [serial, c] : colliders) {
            // Solid parts have no object of their own and move with their body's compound.
            if (!c.object)
                continue;
            const Transform& t = c.collider->transform();
            if (t.version() == c.poseVersion)
                continue;
            c.object->setWorldTransform(poseOf(t, c.shape.offset));
            c.poseVersion = t.version();
        }
        // Wheels push before the step rather than after it, as a Bullet action
        // would: then a truck at rest reads a velocity of zero, not g times dt.
        for (auto& [serial, b] : bodies)
            if (b.vehicle && b.inWorld && b.dynamic())
                b.vehicle->updateVehicle(dt);
    }

    void afterStep() {
        for (auto& [serial, b] : bodies) {
            Rigidbody& rb = *b.rb;
            const btRigidBody& body = *b.body;
            // A sleeping body's transform is left alone, so its version does not change and
            // nothing that watches it sees a move.
            if (b.dynamic() && body.isActive()) {
                Transform& t = rb.transform();
                const btTransform& w = body.getWorldTransform();
                t.setPosition(fromBt(w.getOrigin()));
                t.setRotation(fromBt(w.getRotation()));
                // Read after both writes. Taken earlier, the next beforeStep would see our own
                // move as a teleport and wake the body.
                b.poseVersion = t.version();
            }
            // Writes the field and the stored copy together, so they differ only if the game sets
            // the field afterwards. For a kinematic body this overwrites the field with the
            // velocity Bullet derived from its move.
            rb.velocity = b.velocity = fromBt(body.getLinearVelocity());
            rb.angularVelocity = b.angularVelocity =
                glm::degrees(fromBt(body.getAngularVelocity()));
        }
    }

    // ---- events --------------------------------------------------------------------

    void collectTouches(std::vector<Touch>& volumes, std::vector<Touch>& contacts) {
        for (int i = 0, n = dispatcher.getNumManifolds(); i < n; ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            for (int k = 0; k < m->getNumContacts(); ++k) {
                const btManifoldPoint& p = m->getContactPoint(k);
                ColliderEntry* ea = entryAt(m->getBody0(), p.m_index0);
                ColliderEntry* eb = entryAt(m->getBody1(), p.m_index1);
                if (!ea || !eb || ea == eb)
                    continue;
                if (ea->attached && ea->attached == eb->attached)
                    continue; // a body's own parts
                bool volume = ea->collider->isTrigger || eb->collider->isTrigger;
                // A trigger pair counts if at least one side has a body, kinematic included. A
                // solid pair counts if at least one side has a dynamic body, so a moving truck
                // against a kinematic car is reported and a lone trigger against static ground is
                // not.
                if (volume ? !ea->attached && !eb->attached
                           : !(ea->attached && ea->attached->dynamic()) &&
                                 !(eb->attached && eb->attached->dynamic()))
                    continue;
                Touch t;
                t.point = fromBt((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
                t.normal = fromBt(p.m_normalWorldOnB); // from b toward a
                // Bullet may name a pair either way round. Putting the lower serial first gives
                // one key for both: 7 and 3 become first 3, second 7. The point is the midpoint
                // and stays; the normal must flip to keep pointing toward `a`.
                if (ea->collider->serial_ > eb->collider->serial_) {
                    std::swap(ea, eb);
                    t.normal = -t.normal;
                }
                t.first = ea->collider->serial_;
                t.second = eb->collider->serial_;
                t.a = ea->collider;
                t.b = eb->collider;
                (volume ? volumes : contacts).push_back(t);
            }
        }
        // A box resting on four contact points yields four equal touches. The stable sort keeps
        // them in the order found and unique leaves the first, whose point and normal go into the
        // event. The set differences that follow need this sorted order.
        for (auto* list : {&volumes, &contacts}) {
            std::stable_sort(list->begin(), list->end());
            list->erase(std::unique(list->begin(), list->end()), list->end());
        }
    }

    // Pairs in `now` and not in `before`, and the other way round.
    static void difference(const std::vector<Touch>& before, const std::vector<Touch>& now,
                           std::vector<Touch>& began, std::vector<Touch>* ended) {
        std::set_difference(now.begin(), now.end(), before.begin(), before.end(),
                            std::back_inserter(began));
        // Contacts pass null here because the end of a solid contact has no event.
        if (ended)
            std::set_difference(before.begin(), before.end(), now.begin(), now.end(),
                                std::back_inserter(*ended));
    }

    // Every live behaviour on the collider's object, and on its body's object when that is another.
    template <class F> static void tell(Collider& self, F call) {
        GameObject* own = self.gameObject();
        Rigidbody* rb = self.attachedRigidbody();
        GameObject* bodyObject = rb ? rb->gameObject() : nullptr;
        // Gathered before the first call, because a callback may change the component list being
        // walked. The enabled test comes at call time, so a behaviour switched off by an earlier
        // listener is not told.
        std::vector<Behaviour*> listeners;
        for (GameObject* g : {own, bodyObject == own ? nullptr : bodyObject}) {
            if (!g)
                continue;
            for (auto& c : g->components())
                if (auto* b = dynamic_cast<Behaviour*>(c.get()))
                    listeners.push_back(b);
        }
        for (Behaviour* b : listeners)
            if (b->isActiveAndEnabled())
                call(*b);
    }

    Collision collisionFor(Collider& other, Vec3 point, Vec3 normal, Collider& self) {
        Collision c;
        c.collider = &other;
        c.gameObject = other.gameObject();
        c.rigidbody = other.attachedRigidbody();
        c.point = point;
        c.normal = normal;
        // A side without a body counts as standing still. If self moves at 10 m/s along x toward a
        // static wall, the result is 10 along x for self and -10 for the wall. Turning of the
        // bodies is not included.
        Rigidbody* mine = self.attachedRigidbody();
        c.relativeVelocity =
            (mine ? mine->velocity : Vec3(0)) - (c.rigidbody ? c.rigidbody->velocity : Vec3(0));
        return c;
    }

    void sendEvents() {
        std::vector<Touch> volumes, contacts;
        collectTouches(volumes, contacts);
        std::vector<Touch> entered, left, hit;
        difference(inside, volumes, entered, &left);
        difference(touching, contacts, hit, nullptr);
        // The new lists are stored before the first callback, so a collider forgotten during one
        // is erased from the lists the next step compares with.
        inside = std::move(volumes);
        touching = std::move(contacts);

        // Colliders destroyed from here on must outlast the next step's leave events.
        auto releasing = std::move(graveyard);
        // What was held until now stays in `releasing` to the end of this function, after the
        // leave events. Callbacks that destroy more colliders fill the emptied graveyard for the
        // next round.
        graveyard.clear();
        for (const Touch& t : left) {
            tell(*t.a, [&](Behaviour& b) { b.OnTriggerExit(*t.b); });
            tell(*t.b, [&](Behaviour& b) { b.OnTriggerExit(*t.a); });
        }
        for (const Touch& t : entered) {
            tell(*t.a, [&](Behaviour& b) { b.OnTriggerEnter(*t.b); });
            tell(*t.b, [&](Behaviour& b) { b.OnTriggerEnter(*t.a); });
        }
        for (const Touch& t : hit) {
            // Both reports are made before either side is told, so a callback that changes a
            // velocity does not alter what the other side reads.
            Collision forA = collisionFor(*t.b, t.point, t.normal, *t.a);
            Collision forB = collisionFor(*t.a, t.point, -t.normal, *t.b);
            tell(*t.a, [&](Behaviour& b) { b.OnCollisionEnter(forA); });
            tell(*t.b, [&](Behaviour& b) { b.OnCollisionEnter(forB); });
        }
    }

    // ---- forgetting ------------------------------------------------------------------

    void forget(const Collider* c) {
        // Runs from the collider's destructor, so its address must vanish from each list. Pairs
        // naming it are dropped without a leave event, as there is nothing left to pass to one.
        std::erase(dirtyColliders, c);
        auto names = [c](const Touch& t) { return t.a == c || t.b == c; };
        std::erase_if(inside, names);
        std::erase_if(touching, names);
        auto it = colliders.find(c->serial_);
        if (it == colliders.end())
            return;
        // Also marks the body for a rebuild, which replaces the pointer in `parts` to the entry
        // erased next. sync returns early unless `dirty` is set.
        unplace(it->second);
        colliders.erase(it);
        dirty = true; // its body's shape still holds it
    }

    void forget(const Rigidbody* rb) {
        std::erase(dirtyBodies, rb);
        if (BodyEntry* b = find(*rb))
            removeBody(*b);
    }
};

// ---- Physics ---------------------------------------------------------------------------

Physics::Physics() : impl_(std::make_unique<Impl>()) {}

Physics::~Physics() = default;

// Sets both matrices. setLayers changes the one in force alone, so the project's matrix can be
// read back afterwards.
void Physics::setProjectLayers(const LayerMatrix& m) {
    impl_->projectLayers = m;
    impl_->setLayers(m);
}

const LayerMatrix& Physics::projectLayers() const {
    return impl_->projectLayers;
}

void Physics::setLayers(const LayerMatrix& m) {
    impl_->setLayers(m);
}

const LayerMatrix& Physics::layers() const {
    return impl_->layers;
}

Vec3 Physics::gravity() const {
    return fromBt(impl_->dynamics.getGravity());
}

void Physics::setGravity(Vec3 g) {
    impl_->dynamics.setGravity(toBt(g));
    // Bullet tells only the awake bodies.
    for (auto& [serial, b] : impl_->bodies)
        b.body->setGravity(b.gravity ? toBt(g) : btVector3(0, 0, 0));
}

void Physics::changed(Collider& c) {
    // Given once and kept while the collider is switched off and on, so the order of events does
    // not depend on later switching.
    if (c.serial_ == 0)
        c.serial_ = impl_->nextSerial++;
    // Needs Physics to be owned by a shared_ptr. Otherwise the pointer stays empty and the
    // destructor could not reach forget.
    c.physics_ = weak_from_this();
    impl_->dirtyColliders.push_back(&c);
    impl_->dirty = true;
}

// Keeps the collider and its chain of parents in memory past its destruction. The next sync
// removes it from Bullet, the step then finds its trigger pairs ended, listeners get OnTriggerExit
// with a valid reference, and sendEvents lets go of it.
void Physics::destroyed(Collider& c) {
    KeepAlive keep;
    keep.push_back(c.shared_from_this());
    for (GameObject* g = c.gameObject(); g; g = g->parent())
        keep.push_back(g->shared_from_this());
    impl_->graveyard.push_back(std::move(keep));
}

void Physics::forget(const Collider* c) {
    impl_->forget(c);
}

void Physics::changed(Rigidbody& rb) {
    if (rb.serial_ == 0)
        rb.serial_ = impl_->nextSerial++;
    rb.physics_ = weak_from_this();
    impl_->dirtyBodies.push_back(&rb);
    impl_->dirty = true;
}

void Physics::forget(const Rigidbody* rb) {
    impl_->forget(rb);
}

void Physics::fixedStep(World& world, float dt) {
    FrameStats::Scope timed(world.frameStats(), FrameStats::Physics);
    impl_->beforeStep(dt);
    impl_->dynamics.stepSimulation(dt, 0); // exactly one step of dt
    // Before the events, so that callbacks read the poses and velocities of the step that caused
    // them.
    impl_->afterStep();
    impl_->sendEvents();
}

std::optional<RaycastHit> Physics::raycast(Vec3 origin, Vec3 direction, float maxDistance) {
    float len = glm::length(direction);
    // Written as negated comparisons so that NaN is refused along with zero and negative values.
    if (!(maxDistance > 0) || !(len > 0))
        return std::nullopt;
    // Brings in what was switched on or off since the last step. Moves are passed on in
    // beforeStep, so a collider that merely moved is met where it last stood for Bullet.
    impl_->sync();
    Vec3 dir = direction / len;
    btVector3 from = toBt(origin), to = toBt(origin + dir * maxDistance);
    NearestSolid cb;
    nearestSolid(impl_->dynamics, from, to, cb);
    if (!cb.hit)
        return std::nullopt;
    RaycastHit hit;
    hit.collider = cb.hit->collider;
    // The fraction runs over the whole ray: 0.25 of a maxDistance of 40 is 10. Since `dir` has
    // length 1, the length of the caller's direction has no influence.
    hit.distance = float(cb.m_closestHitFraction) * maxDistance;
    hit.point = origin + dir * hit.distance;
    Vec3 n = fromBt(cb.normal);
    // A normal of length zero cannot be normalised; the hit then faces back along the ray.
    hit.normal = glm::length(n) > 0 ? glm::normalize(n) : -dir;
    return hit;
}

GameObject* RaycastHit::gameObject() const {
    return collider ? collider->gameObject() : nullptr;
}

Rigidbody* RaycastHit::rigidbody() const {
    return collider ? collider->attachedRigidbody() : nullptr;
}

// ---- the vehicle's way in ------------------------------------------------------------------

btRaycastVehicle* PhysicsBridge::vehicle(Physics& p, Rigidbody& rb, bool make, bool* made) {
    // Cleared first, so the early return below reports false as well.
    if (made)
        *made = false;
    Physics::Impl& impl = *p.impl_;
    // A body enabled a moment ago has no entry until sync has run.
    impl.sync();
    BodyEntry* b = impl.find(rb);
    if (!b || !b->inWorld)
        return nullptr;
    // With `make` false this is a plain lookup that may return null. The vehicle belongs to the
    // body's entry and goes with it when the body is switched off, so callers should ask again
    // rather than keep the pointer; `made` tells them they hold a new one without wheels.
    if (!b->vehicle && make) {
        b->raycaster = std::make_unique<WheelRaycaster>(impl.dynamics, *b->body, impl.layers);
        btRaycastVehicle::btVehicleTuning tuning;
        b->vehicle = std::make_unique<btRaycastVehicle>(tuning, b->body.get(), b->raycaster.get());
        b->vehicle->setCoordinateSystem(0, 1, 2); // x right, y up, z forward
        b->body->forceActivationState(DISABLE_DEACTIVATION);
        if (made)
            *made = true;
    }
    return b->vehicle.get();
}

void PhysicsBridge::dropVehicle(Physics& p, Rigidbody& rb) {
    BodyEntry* b = p.impl_->find(rb);
    if (!b || !b->vehicle)
        return;
    // The vehicle goes first because it points to the raycaster.
    b->vehicle.reset();
    b->raycaster.reset();
    // Lets a dynamic body sleep again. A kinematic one keeps the state configure gave it.
    if (!b->kinematic)
        b->body->forceActivationState(ACTIVE_TAG);
}

} // namespace tg
