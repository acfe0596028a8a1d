// World placement is recomputed from the parent chain on demand: scenes are shallow.
#include "platform/core/transform.h"

#include <algorithm>

#include "platform/core/game_object.h"

namespace tg {

// Stores only local placement and works out world placement through the parent chain at each read,
// so there is no cached value to go stale. The world setters convert into the parent's space and
// end in the local setters, whose touch() tells watchers about the change. Reparenting has to keep
// parent_ and the parent's child list in step.
Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return t;
}

// Siblings may share a name, so a failed search below one goes on with the next. For "a/b/c" the
// head is "a" and that child is asked for "b/c".
Transform* Transform::find(const std::string& path) const {
    size_t slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (Transform* c : children_) {
        if (c->gameObject()->name != head)
            continue;
        if (slash == std::string::npos)
            return c;
        if (Transform* deeper = c->find(path.substr(slash + 1)))
            return deeper;
    }
    return nullptr;
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_)
        return;
    for (Transform* p = parent; p; p = p->parent_)
        if (p == this)
            return; // never under our own subtree
    // Read before parent_ changes, because all three are computed through it.
    Vec3 pos = position();
    Quat rot = rotation();
    Vec3 scale = lossyScale();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    if (parent_)
        parent_->children_.push_back(this);
    if (worldPositionStays) {
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3(1);
        // World scale 6 under a parent of scale 2 becomes local scale 3.
        localScale_ = scale / ps;
        setRotation(rot);
        setPosition(pos);
    }
    touch();
    GameObject* g = gameObject();
    // An object still outside the world gets its active state later, from World::adopt.
    if (g->inWorld_)
        g->refreshActive(parent_ ? parent_->gameObject()->activeInHierarchy() : true);
}

void Transform::linkUnder(Transform* parent) {
    parent_ = parent;
    parent_->children_.push_back(this);
    // Raises only its own version: walking the children as touch() does would cost the constant
    // time.
    ++version_;
}

void Transform::setLocalPosition(Vec3 p) {
    localPosition_ = p;
    touch();
}

void Transform::setLocalRotation(Quat q) {
    localRotation_ = glm::normalize(q);
    touch();
}

void Transform::setLocalScale(Vec3 s) {
    localScale_ = s;
    touch();
}

Vec3 Transform::position() const {
    return parent_ ? parent_->transformPoint(localPosition_) : localPosition_;
}

Quat Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

Vec3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::setPosition(Vec3 p) {
    setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p);
}

void Transform::setRotation(Quat q) {
    // World rotation is parent * local, so the parent's inverse goes on the left.
    setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

Vec3 Transform::transformPoint(Vec3 local) const {
    return position() + rotation() * (lossyScale() * local);
}

// Undoes transformPoint in reverse order: offset, rotation, scale. Unrotated at x = 10 with scale
// 2, world 16 gives local 3. An axis with scale 0 gives 0 instead of a division by zero.
Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    Vec3 s = lossyScale();
    Vec3 local = glm::inverse(rotation()) * (world - position());
    return {s.x != 0 ? local.x / s.x : 0, s.y != 0 ? local.y / s.y : 0,
            s.z != 0 ? local.z / s.z : 0};
}

Mat4 Transform::localToWorld() const {
    Mat4 m = glm::mat4_cast(rotation());
    Vec3 s = lossyScale();
    // Scaling the columns applies scale before rotation, the same order as transformPoint.
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    m[3] = Vec4(position(), 1);
    return m;
}

void Transform::rotate(Vec3 eulerDegrees) {
    setLocalRotation(localRotation_ * quatFromEuler(eulerDegrees));
}

void Transform::lookAt(Vec3 target, Vec3 up) {
    setRotation(lookRotation(target - position(), up));
}

void Transform::touch() {
    ++version_;
    // The children's world placement hangs on this one, so their versions must rise too.
    for (Transform* c : children_)
        c->touch();
}

} // namespace tg
