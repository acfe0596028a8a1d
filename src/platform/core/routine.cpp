// The routine scheduler: resume what is due, drop what lost its owner.
#include "platform/core/routine.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace tg {

// Drives coroutines on behalf of their owners. start() takes the handle out of the Routine and
// runs it to its first co_await, whose await_suspend stores a ready test in the promise.
// resumeAll() then asks that test once a pass and steps the routines that are due. A destroyed
// routine leaves an entry with an empty handle, which compact() erases at the end of the pass. The
// frame and now clocks must be set before a routine waits on them.
void Routine::promise_type::unhandled_exception() {
    std::fputs("routine threw an exception\n", stderr);
    std::terminate();
}

void Wait::await_suspend(Routine::Handle h) const {
    RoutineScheduler* s = h.promise().scheduler;
    int64_t startFrame = s->frame();
    double due = s->now() + seconds;
    // A tiny slack so that summed frame steps land on the intended frame.
    h.promise().ready = [s, startFrame, due] {
        // Wait(3) begun at 2.0 is due at 5.0, and a clock summed to 4.9999999999 still passes. For
        // Wait(0) the frame test alone holds it back until the next frame.
        return s->frame() > startFrame && s->now() + 1e-9 >= due;
    };
}

void NextFrame::await_suspend(Routine::Handle h) const {
    RoutineScheduler* s = h.promise().scheduler;
    int64_t startFrame = s->frame();
    h.promise().ready = [s, startFrame] { return s->frame() > startFrame; };
}

void RoutineScheduler::clear() {
    for (auto& e : entries_)
        if (e.h)
            e.h.destroy();
    entries_.clear();
}

void Until::await_suspend(Routine::Handle h) const {
    RoutineScheduler* s = h.promise().scheduler;
    int64_t startFrame = s->frame();
    // The frame test comes first, so pred is not called in the frame that began the wait.
    h.promise().ready = [s, startFrame, pred = pred] { return s->frame() > startFrame && pred(); };
}

RoutineId RoutineScheduler::start(Behaviour& owner, Routine routine) {
    Routine::Handle h = routine.release();
    // Ids count up from 1, so 0 tells the caller that nothing was started.
    if (!h)
        return 0;
    h.promise().scheduler = this;
    RoutineId id = nextId_++;
    entries_.push_back({id, h, &owner, Handle<Behaviour>(&owner)});
    // Index, not reference: the first run may start further routines.
    size_t index = entries_.size() - 1;
    step(entries_[index]);
    return id;
}

void RoutineScheduler::step(Entry& e) {
    // Copied now, because e may dangle after resume() if the routine starts another and the vector
    // reallocates.
    RoutineId id = e.id;
    e.running = true;
    Routine::Handle h = e.h;
    // The old test must not outlive its wait; a routine that suspends without setting a new one is
    // due at the next pass.
    h.promise().ready = nullptr;
    h.resume();
    // The vector may have grown while the routine ran.
    auto it =
        std::find_if(entries_.begin(), entries_.end(), [&](const Entry& x) { return x.id == id; });
    it->running = false;
    // final_suspend keeps a finished coroutine's frame alive, so done() may be asked here and the
    // frame must be destroyed by hand.
    if (h.done() || it->cancelled) {
        h.destroy();
        it->h = {};
    }
}

void RoutineScheduler::stop(RoutineId id) {
    for (auto& e : entries_) {
        if (e.id != id || !e.h)
            continue;
        e.cancelled = true;
        // A coroutine cannot be destroyed while it executes, so one that stops itself is only
        // marked, and step() destroys it once resume() returns.
        if (!e.running) {
            e.h.destroy();
            e.h = {};
        }
    }
}

void RoutineScheduler::stopAll(const Behaviour& owner) {
    for (auto& e : entries_) {
        if (e.ownerKey != &owner || !e.h)
            continue;
        e.cancelled = true;
        if (!e.running) {
            e.h.destroy();
            e.h = {};
        }
    }
}

void RoutineScheduler::resumeAll() {
    // Routines started during this pass already ran to their first wait.
    size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& e = entries_[i];
        if (!e.h || e.cancelled)
            continue;
        Behaviour* owner = e.owner.get();
        // An inactive owner ends the routine rather than pausing it, so activating the object
        // again does not continue it.
        if (!owner || !owner->gameObject()->activeInHierarchy()) {
            e.h.destroy();
            e.h = {};
            continue;
        }
        auto& ready = e.h.promise().ready;
        if (ready && !ready())
            continue;
        // Indexed afresh, since a predicate called by ready() may have started a routine and moved
        // the entries.
        step(entries_[i]);
    }
    // Erasing waits until the loop is over, so the indexes stay valid during it.
    compact();
}

void RoutineScheduler::compact() {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const Entry& e) { return !e.h && !e.running; }),
                   entries_.end());
}

size_t RoutineScheduler::running() const {
    return std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.h; });
}

} // namespace tg
