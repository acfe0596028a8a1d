// Components that a service keeps as they switch on and off, so that it never searches the scene.
#pragma once
#include <algorithm>
#include <vector>

namespace tg {

class Component;

// Scene order: the older object first (scene-file order, then creation order), then the
// component's place on its object. Searches of the scene see components in this order.
bool sceneOrderBefore(const Component* a, const Component* b);

// The switched-on components of one kind, in scene order. A component joins from its OnEnable
// and leaves from its OnDisable (destruction switches it off first); `T` must be complete where
// join and leave are called.
template <class T> class KeptList {
public:
    void join(T* c) {
        auto at = std::lower_bound(items_.begin(), items_.end(), c, before);
        if (at == items_.end() || *at != c)
            items_.insert(at, c);
    }
    void leave(T* c) {
        auto at = std::lower_bound(items_.begin(), items_.end(), c, before);
        if (at != items_.end() && *at == c)
            items_.erase(at);
    }
    const std::vector<T*>& items() const { return items_; }
    bool empty() const { return items_.empty(); }

private:
    static bool before(const T* a, const T* b) { return sceneOrderBefore(a, b); }
    std::vector<T*> items_;
};

} // namespace tg
