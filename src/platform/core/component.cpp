// Components and behaviours: enabling, routines and calls by operation name.
#include "platform/core/component.h"

#include "platform/core/kept_list.h"
#include "platform/core/registry.h"
#include "platform/core/world.h"

namespace tg {

Transform& Component::transform() const {
    return owner_->transform();
}

// A strict order fit for sorting: objects by creation index, components of one object by their
// place in its list. A component is never before itself, which is why meeting `a` first still
// compares it with `b`.
bool sceneOrderBefore(const Component* a, const Component* b) {
    const GameObject* ga = a->gameObject();
    const GameObject* gb = b->gameObject();
    if (ga != gb)
        return ga->creationIndex() < gb->creationIndex();
    for (const auto& c : ga->components()) {
        if (c.get() == a)
            return a != b;
        if (c.get() == b)
            return false;
    }
    return false;
}

World& Component::world() const {
    return owner_->world();
}

const std::string& Component::typeName() const {
    static const std::string unregistered = "?";
    return type_ ? type_->name : unregistered;
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed() && owner_->activeInHierarchy();
}

// The flag is kept even while the owner is inactive, but OnEnable and OnDisable are called only on
// an active, undestroyed one.
void Component::setEnabled(bool on) {
    if (enabled_ == on)
        return;
    enabled_ = on;
    if (!owner_->activeInHierarchy() || destroyed())
        return;
    // `live_` changes before the call, so a handler that switches the component back finds the
    // right state: setEnabled(false) inside OnEnable does deliver OnDisable.
    if (on && !live_) {
        live_ = true;
        OnEnable();
    } else if (!on && live_) {
        live_ = false;
        OnDisable();
    }
}

const Time& Behaviour::time() const {
    return world().time();
}

Input& Behaviour::input() const {
    return world().input();
}

Log& Behaviour::log() const {
    return world().log();
}

// Returns 0 when nothing was started.
RoutineId Behaviour::startRoutine(Routine routine) {
    // Like a switched-off object, a destroyed one runs nothing.
    if (destroyed() || !gameObject()->activeInHierarchy())
        return 0;
    return world().routines().start(*this, std::move(routine));
}

void Behaviour::stopRoutine(RoutineId id) {
    world().routines().stop(id);
}

void Behaviour::stopAllRoutines() {
    world().routines().stopAll(*this);
}

// The timer gets a moment, not a delay: at game time 10 a delay of 2 schedules 12. The -1 goes
// where invokeRepeating passes its interval.
void Behaviour::invoke(const std::string& operation, double delay) {
    world().timers().schedule(*this, operation, time().time + delay, -1);
}

void Behaviour::invokeRepeating(const std::string& operation, double first, double every) {
    world().timers().schedule(*this, operation, time().time + first, every);
}

void Behaviour::cancelInvoke() {
    world().timers().cancel(*this);
}

void Behaviour::cancelInvoke(const std::string& operation) {
    world().timers().cancel(*this, operation);
}

bool Behaviour::isInvoking(const std::string& operation) const {
    return world().timers().pending(*this, operation);
}

} // namespace tg
