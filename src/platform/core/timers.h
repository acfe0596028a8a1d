// Calls of a behaviour's operations by name, after a delay or on a rhythm; beside the routines.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/handle.h"

namespace tg {

class Behaviour;
class Log;

class TimerScheduler {
public:
    // `every` <= 0: once. `due` is in scaled game seconds.
    void schedule(Behaviour& owner, std::string operation, double due, double every);
    void cancel(const Behaviour& owner);
    void cancel(const Behaviour& owner, const std::string& operation);
    bool pending(const Behaviour& owner, const std::string& operation) const;
    // Runs the calls due at `now`, in the order they were set up. A call whose object is
    // switched off is skipped; a repeating one keeps its rhythm from its own due time.
    void runDue(double now, Log& log);
    void clear() { timers_.clear(); }

private:
    struct Timer {
        uint64_t id;
        Handle<Behaviour> owner;
        const Behaviour* key; // still names the owner once its handle reads empty
        std::string operation;
        double due;
        double every;
    };
    std::vector<Timer> timers_;
    uint64_t nextId_ = 1;
};

} // namespace tg
