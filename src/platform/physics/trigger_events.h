// Scene bindings on a trigger volume: operations called as objects of one tag enter and leave it.
#pragma once
#include <string>

#include "platform/core/component.h"
#include "platform/core/event.h"

namespace tg {

class Registry;

class TriggerEvents : public Behaviour {
public:
    std::string tag; // only objects with this tag count; empty: every object
    Event onEnter;
    Event onExit;

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    static void registerType(Registry& r);

private:
    bool counts(const Collider& other) const;
};

} // namespace tg
