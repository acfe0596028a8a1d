// Engine systems (scene loading, physics, widgets, rendering, the store) hook into the frame here.
#pragma once

namespace tg {

class World;

class System {
public:
    virtual ~System() = default;
    virtual void beginFrame(World&) {}       // first thing in a frame: pending scene loads
    virtual void fixedStep(World&, float) {} // after every behaviour's FixedUpdate
    virtual void update(World&) {}           // before the behaviours' Update: widget events
    virtual void render(World&) {}           // after LateUpdate
    virtual void endFrame(World&) {}         // after destroyed objects are gone
    virtual void sceneChanging(World&) {}    // before a scene load replaces the objects
    virtual void quitting(World&) {}         // quit or suspend
};

} // namespace tg
