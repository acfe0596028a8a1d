// Events with persistent bindings from scene data and listeners added in code.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/value.h"

namespace tg {

struct OperationInfo;

// One persistent binding: call `operation` of `component` on `target`,
// with the stored argument, or with the event's own value when `dynamic`.
struct EventBinding {
    Handle<Object> target; // the component (or the object for "GameObject")
    std::string component;
    std::string operation;
    Value argument;
    bool dynamic = false;
    const OperationInfo* op = nullptr; // resolved when the scene loads
};

class Event {
public:
    using Listener = std::function<void(const Value&)>;

    std::vector<EventBinding> bindings;

    void addListener(std::function<void()> f);
    void addListener(Listener f);
    // Drops scene bindings and listeners alike.
    void clear();

    void invoke(const Value& value = {}) const;

private:
    std::vector<Listener> listeners_;
};

} // namespace tg
