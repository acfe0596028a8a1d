// Delayed and repeating calls by operation name.
#include "platform/core/timers.h"

#include <algorithm>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"

namespace tg {

// Keeps a flat list of delayed calls and, on request, runs those whose time has come by looking up
// the operation's name in the owner's type. Entries join at the back, so list order is set-up
// order, and runDue finds each one again by its id. The raw owner pointer is only compared, for
// cancelling and querying; calls go through the handle.
void TimerScheduler::schedule(Behaviour& owner, std::string operation, double due, double every) {
    timers_.push_back(
        {nextId_++, Handle<Behaviour>(&owner), &owner, std::move(operation), due, every});
}

void TimerScheduler::cancel(const Behaviour& owner) {
    std::erase_if(timers_, [&](const Timer& t) { return t.key == &owner; });
}

void TimerScheduler::cancel(const Behaviour& owner, const std::string& operation) {
    std::erase_if(timers_,
                  [&](const Timer& t) { return t.key == &owner && t.operation == operation; });
}

bool TimerScheduler::pending(const Behaviour& owner, const std::string& operation) const {
    return std::any_of(timers_.begin(), timers_.end(),
                       [&](const Timer& t) { return t.key == &owner && t.operation == operation; });
}

void TimerScheduler::runDue(double now, Log& log) {
    std::vector<uint64_t> due;
    // Ids are gathered first because a call may schedule or cancel timers and so invalidate
    // iterators. Calls scheduled meanwhile wait for the next run.
    for (const Timer& t : timers_)
        if (now + 1e-9 >= t.due)
            due.push_back(t.id);
    for (uint64_t id : due) {
        auto it = std::find_if(timers_.begin(), timers_.end(),
                               [id](const Timer& t) { return t.id == id; });
        if (it == timers_.end())
            continue; // cancelled by an earlier call
        Timer t = *it;
        // Settled before the call, so the operation can cancel its own repeat. With due 1.0 and
        // every 0.5, a run at 1.7 sets 1.5: a late timer catches up one call per run.
        if (t.every > 0)
            it->due += t.every;
        else
            timers_.erase(it);
        Behaviour* b = t.owner.get();
        if (!b || !b->gameObject()->activeInHierarchy())
            continue;
        const OperationInfo* op = b->type() ? b->type()->operation(t.operation) : nullptr;
        if (!op || op->arg != ArgKind::None) {
            log.warn("invoke: " + b->typeName() + " has no operation \"" + t.operation + "\"");
            continue;
        }
        op->call(*b, {});
    }
}

} // namespace tg
