// Weak handles: a destroyed object reads as missing through every handle.
#pragma once
#include <memory>
#include <type_traits>

namespace tg {

// Base of everything the world owns (scene objects and components).
class Object : public std::enable_shared_from_this<Object> {
public:
    virtual ~Object() = default;
    bool destroyed() const { return destroyed_; }

private:
    friend class World;
    friend class GameObject;
    bool destroyed_ = false;
};

template <class T> class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* p) {
        if (p)
            ptr_ = std::static_pointer_cast<T>(static_cast<Object*>(p)->shared_from_this());
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& other) : Handle(other.get()) {}

    // Missing once the object is destroyed, even before its memory goes.
    T* get() const {
        T* p = ptr_.lock().get();
        return p && !static_cast<const Object*>(p)->destroyed() ? p : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Handle& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { ptr_.reset(); }

private:
    std::weak_ptr<T> ptr_;
};

} // namespace tg
