// Event dispatch: scene bindings first, then code listeners, in the order added.
#include "platform/core/event.h"

#include "platform/core/registry.h"

namespace tg {

void Event::addListener(std::function<void()> f) {
    listeners_.push_back([f = std::move(f)](const Value&) { f(); });
}

void Event::addListener(Listener f) {
    listeners_.push_back(std::move(f));
}

void Event::clear() {
    bindings.clear();
    listeners_.clear();
}

void Event::invoke(const Value& value) const {
    // Copies: a handler may replace this very event.
    auto bindingsNow = bindings;
    auto listenersNow = listeners_;
    for (const EventBinding& b : bindingsNow) {
        Object* target = b.target.get();
        if (!target || !b.op)
            continue; // its object is gone: nothing to call
        const Value& arg = b.dynamic ? value : b.argument;
        if (argKindOf(arg) != b.op->arg)
            continue;
        b.op->call(*target, arg);
    }
    for (const auto& l : listenersNow)
        l(value);
}

} // namespace tg
