// Scene objects: name, tag, layer, active flag, a transform and components.
#pragma once
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/transform.h"

namespace tg {

// Declares the scene object and defines its typed component searches. An object shares ownership
// of its components and reaches its parent and children through its Transform. The searches build
// on getComponent and getComponents, which skip destroyed components and match by dynamic_cast, so
// a base class or interface finds derived components too. Components added by type or by name go
// through attach, which ties them to the object and, once it is in the world, to the world.
class Component;
class World;

// Must be owned by a shared_ptr, because making a Handle to it calls shared_from_this.
class GameObject : public Object {
public:
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    GameObject(World& world, std::string name);

    World& world() const { return *world_; }
    Transform& transform() const { return *transform_; }
    GameObject* parent() const;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool on);

    // Path from the root, "Canvas/Painel/Botao".
    std::string path() const;
    uint64_t creationIndex() const { return creationIndex_; }
    bool persistent() const { return persistent_; }

    template <class T> T* addComponent();
    // Null when the registry does not know the name or the type has no create function; nothing is
    // attached then.
    Component* addComponent(const std::string& typeName);

    template <class T> T* getComponent() const;
    template <class T> std::vector<T*> getComponents() const;
    template <class T> T* getComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* getComponentInParent() const;
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

private:
    friend class World;
    friend class Transform;
    friend class SceneBuilder;
    void attach(std::shared_ptr<Component> c, std::type_index type);
    void attach(std::shared_ptr<Component> c, const TypeInfo* type);
    void refreshActive(bool parentActive);

    World* world_;
    // Points into the Transform that components_ owns, so that entry has to stay for the object's
    // lifetime.
    Transform* transform_ = nullptr;
    std::vector<std::shared_ptr<Component>> components_;
    // The object's own switch; activeInHierarchy_ also needs every ancestor switched on.
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false; // false until the world adopts it
    bool persistent_ = false;
    bool inWorld_ = false;
    uint64_t creationIndex_ = 0;
};

// With several matches the one attached first wins, since components_ keeps the order of
// attachment.
template <class T> T* GameObject::getComponent() const {
    for (auto& c : components_)
        if (!c->destroyed())
            if (auto* t = dynamic_cast<T*>(c.get()))
                return t;
    return nullptr;
}

template <class T> std::vector<T*> GameObject::getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (!c->destroyed())
            if (auto* t = dynamic_cast<T*>(c.get()))
                out.push_back(t);
    return out;
}

// Searches depth first, this object before its children. Without includeInactive, an inactive
// object ends the search of its whole branch.
template <class T> T* GameObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_)
        return nullptr;
    if (T* t = getComponent<T>())
        return t;
    for (Transform* child : transform_->children())
        if (T* t = child->gameObject()->getComponentInChildren<T>(includeInactive))
            return t;
    return nullptr;
}

// Gives the same depth-first order as getComponentInChildren: an object's own matches, then each
// child's branch in turn.
template <class T> std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_)
        return out;
    for (T* t : getComponents<T>())
        out.push_back(t);
    for (Transform* child : transform_->children())
        for (T* t : child->gameObject()->getComponentsInChildren<T>(includeInactive))
            out.push_back(t);
    return out;
}

// Starts at this object itself and ignores active flags on the way up.
template <class T> T* GameObject::getComponentInParent() const {
    for (const GameObject* g = this; g; g = g->parent())
        if (T* t = g->getComponent<T>())
            return t;
    return nullptr;
}

} // namespace tg

namespace tg {
// The object keeps ownership; the returned pointer is only borrowed.
template <class T> T* GameObject::addComponent() {
    auto c = std::make_shared<T>();
    T* raw = c.get();
    attach(std::move(c), typeid(T));
    return raw;
}

template <class T> T* Component::getComponent() const {
    return owner_->getComponent<T>();
}
} // namespace tg
