// Scene objects: components, switching on and off through the hierarchy.
#include "platform/core/game_object.h"

#include "platform/core/registry.h"
#include "platform/core/world.h"

namespace tg {

// Builds scene objects, attaches their components and carries switching down the hierarchy. The
// constructor attaches the Transform before anything else, and parent and path work through it.
// Adding by type or by name ends in the attach overload taking a TypeInfo, which registers the
// component with the world only if the object is already in it. setActive changes the object's own
// flag; refreshActive works out the effective state, runs the callbacks and descends to the
// children.
GameObject::GameObject(World& world, std::string n) : name(std::move(n)), world_(&world) {
    auto t = std::make_shared<Transform>();
    transform_ = t.get();
    attach(std::move(t), world.registry().find(typeid(Transform)));
}

GameObject* GameObject::parent() const {
    Transform* p = transform_->parent();
    return p ? p->gameObject() : nullptr;
}

std::string GameObject::path() const {
    GameObject* p = parent();
    return p ? p->path() + "/" + name : name;
}

void GameObject::attach(std::shared_ptr<Component> c, std::type_index type) {
    attach(std::move(c), world_->registry().find(type));
}

void GameObject::attach(std::shared_ptr<Component> c, const TypeInfo* type) {
    c->owner_ = this;
    c->type_ = type;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    if (inWorld_)
        world_->registerComponent(raw);
}

Component* GameObject::addComponent(const std::string& typeName) {
    const TypeInfo* type = world_->registry().find(typeName);
    if (!type || !type->create)
        return nullptr;
    auto c = type->create();
    Component* raw = c.get();
    attach(std::move(c), type);
    return raw;
}

void GameObject::setActive(bool on) {
    if (activeSelf_ == on || destroyed())
        return;
    activeSelf_ = on;
    if (!inWorld_)
        return;
    GameObject* p = parent();
    // A root has no parent to hold it back, so it counts as having an active one.
    refreshActive(p ? p->activeInHierarchy() : true);
}

void GameObject::refreshActive(bool parentActive) {
    bool now = parentActive && activeSelf_ && !destroyed();
    if (now == activeInHierarchy_)
        return;
    activeInHierarchy_ = now;
    // Index loops: a callback may add components or destroy this object.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->destroyed())
            continue;
        if (now) {
            if (!c->awoken_) {
                c->awoken_ = true;
                c->Awake();
            }
            // Checked again because Awake may have switched this object off or destroyed the
            // component.
            if (activeInHierarchy_ && c->enabled_ && !c->live_ && !c->destroyed()) {
                c->live_ = true;
                c->OnEnable();
            }
        } else {
            if (c->live_) {
                // Cleared before the callback, so a nested refresh from OnDisable does not call it
                // a second time.
                c->live_ = false;
                c->OnDisable();
            }
            // Runs even for a behaviour that was not live, since its routines may still be
            // pending.
            if (auto* b = dynamic_cast<Behaviour*>(c))
                world_->routines().stopAll(*b);
        }
    }
    auto children = transform_->children();
    // Passes the member instead of now, as a callback may have switched this object meanwhile.
    for (Transform* child : children)
        child->gameObject()->refreshActive(activeInHierarchy_);
}

} // namespace tg
