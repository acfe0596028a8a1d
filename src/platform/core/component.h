// Components on scene objects, and behaviours: the game's classes with frame calls.
#pragma once
#include <string>

#include "platform/core/handle.h"
#include "platform/core/routine.h"
#include "platform/core/time.h"

namespace tg {

class GameObject;
class Transform;
class World;
class Input;
class Log;
class Registry;
struct TypeInfo;
class Collider;
struct Collision;

class Component : public Object {
public:
    GameObject* gameObject() const { return owner_; }
    Transform& transform() const;
    World& world() const;
    const TypeInfo* type() const { return type_; }
    const std::string& typeName() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;

    template <class T> T* getComponent() const;

    // Engine calls. Awake on creation (or first switch-on), OnEnable/OnDisable
    // as the component becomes live or stops being so, OnDestroy once.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class World;
    friend class Registry;
    GameObject* owner_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false; // OnEnable delivered and OnDisable not yet
};

class Behaviour : public Component {
public:
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}

    // Routines run until done, or until this object is destroyed or switched off.
    RoutineId startRoutine(Routine routine);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();

    // Calls an operation of this behaviour by its registered name.
    void invoke(const std::string& operation, double delay);
    void invokeRepeating(const std::string& operation, double first, double every);
    void cancelInvoke();
    void cancelInvoke(const std::string& operation);
    bool isInvoking(const std::string& operation) const;

    bool started() const { return started_; }

protected:
    const Time& time() const;
    Input& input() const;
    Log& log() const;

private:
    friend class World;
    bool started_ = false;
};

} // namespace tg
