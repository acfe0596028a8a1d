// Placement of a scene object: local and world position, rotation and scale.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace tg {

class Transform : public Component {
public:
    Transform* parent() const { return parent_; }
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* child(int i) const { return children_.at(i); }
    Transform* find(const std::string& path) const; // child by name, "a/b" for deeper
    Transform* root();
    // Keeps the world placement unless told otherwise.
    void setParent(Transform* parent, bool worldPositionStays = true);
    // For builders that checked the whole hierarchy for loops themselves (the scene
    // loader): puts a parentless object outside the world under `parent`, keeping its
    // local placement, in constant time however deep the chain already is.
    void linkUnder(Transform* parent);

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void setLocalPosition(Vec3 p);
    void setLocalRotation(Quat q);
    void setLocalScale(Vec3 s);
    Vec3 localEulerAngles() const { return eulerFromQuat(localRotation_); }
    void setLocalEulerAngles(Vec3 degrees) { setLocalRotation(quatFromEuler(degrees)); }

    Vec3 position() const;
    Quat rotation() const;
    void setPosition(Vec3 p);
    void setRotation(Quat q);
    Vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
    void setEulerAngles(Vec3 degrees) { setRotation(quatFromEuler(degrees)); }
    Vec3 lossyScale() const;

    Vec3 forward() const { return rotation() * kForward; }
    Vec3 right() const { return rotation() * kRight; }
    Vec3 up() const { return rotation() * kUp; }

    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
    Mat4 localToWorld() const;

    void translate(Vec3 worldDelta) { setPosition(position() + worldDelta); }
    void rotate(Vec3 eulerDegrees); // about the local axes
    void lookAt(Vec3 target, Vec3 up = kUp);

    // Bumped on every change of this placement or an ancestor's, so that
    // systems (physics) can tell that game code moved the object.
    uint64_t version() const { return version_; }

private:
    friend class GameObject;
    friend class World;
    void touch();

    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_ = identityQuat();
    Vec3 localScale_{1, 1, 1};
    uint64_t version_ = 0;
};

} // namespace tg
