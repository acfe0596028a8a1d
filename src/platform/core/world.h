// The world: owns the scene objects, runs the frame, and hands services to behaviours.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/routine.h"
#include "platform/core/system.h"
#include "platform/core/time.h"
#include "platform/core/timers.h"

namespace tg {

class FrameStats;
class GameObject;
class Registry;

class World {
public:
    explicit World(const Registry& registry, uint64_t seed = 1);
    ~World();
    World(const World&) = delete;

    const Registry& registry() const { return registry_; }
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Input& input() { return input_; }
    Log& log() { return log_; }
    Random& random() { return random_; }
    RoutineScheduler& routines() { return routines_; }
    TimerScheduler& timers() { return timers_; }

    // Services by type: the store, the device, physics, ... set up by the engine.
    template <class S> S* service() const {
        auto it = services_.find(typeid(S));
        return it == services_.end() ? nullptr : static_cast<S*>(it->second.get());
    }
    template <class S> S& setService(std::shared_ptr<S> s) {
        S& ref = *s;
        services_[typeid(S)] = std::move(s);
        return ref;
    }
    void addSystem(System* s) { systems_.push_back(s); }
    void removeSystem(System* s);

    // ---- objects
    GameObject* createObject(const std::string& name, Transform* parent = nullptr);
    // A copy of `original` and its children, with references inside the copy remapped.
    GameObject* instantiate(const GameObject& original, Transform* parent = nullptr);
    GameObject* instantiate(const GameObject& original, Vec3 position, Quat rotation);
    // Switched off and missing through every handle at once; freed at the end of the frame.
    void destroy(GameObject* g, double delay = 0);
    void destroy(Component* c, double delay = 0);
    void dontDestroyOnLoad(GameObject* g);

    // Searches see live, switched-on objects only, oldest first (creation order).
    std::vector<GameObject*> findGameObjectsWithTag(const std::string& tag) const;
    GameObject* findWithTag(const std::string& tag) const;
    GameObject* find(const std::string& nameOrPath) const;
    template <class T> T* findObjectOfType() const;
    template <class T> std::vector<T*> findObjectsOfType() const;
    const std::vector<std::shared_ptr<GameObject>>& objects() const { return objects_; }

    // Takes ownership of objects built outside the world (scene loads, clones):
    // Awake and OnEnable run for every one that is switched on, in order.
    void adopt(const std::vector<std::shared_ptr<GameObject>>& built);
    // Removes every object that is not persistent, at once (between frames only).
    void unloadScene();
    // The scene's template objects: never live, cloned by spawners.
    void setTemplates(std::vector<std::shared_ptr<GameObject>> t) { templates_ = std::move(t); }
    void notifySceneChanging();
    void notifyQuitting();

    // ---- frames
    void step(float dt);
    // The store commits at once: the frame loop ends after this frame, and a phone may end us
    // before any later commit.
    void requestQuit();
    bool quitRequested() const { return quitRequested_; }
    int targetFrameRate = 60;
    // Frame timings for --stats: none unless a run sets them (they must outlive the world's
    // frames).
    void setFrameStats(FrameStats* s) { frameStats_ = s; }
    FrameStats* frameStats() const { return frameStats_; }

    // Hook for headless runs and tests: called whenever a text widget changes.
    std::function<void(const GameObject&, const std::string&)> onTextChanged;

private:
    friend class GameObject;
    struct DelayedDestroy {
        Handle<Object> target;
        double due;
    };

    void registerComponent(Component* c);
    void destroyTree(GameObject* g);
    void destroyComponentNow(Component* c);
    void runStarts();
    template <class F> void eachBehaviour(F f);
    void runDelayedDestroys();
    void purgeDestroyed();

    const Registry& registry_;
    Time time_;
    Input input_;
    Log log_;
    Random random_;
    RoutineScheduler routines_;
    TimerScheduler timers_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
    std::vector<System*> systems_;

    std::vector<std::shared_ptr<GameObject>> objects_;
    std::vector<std::shared_ptr<GameObject>> templates_;
    std::vector<Behaviour*> behaviours_;
    std::vector<DelayedDestroy> delayedDestroys_;
    bool purgeNeeded_ = false;
    uint64_t nextCreationIndex_ = 1;
    double fixedAccumulator_ = 0;
    bool quitRequested_ = false;
    FrameStats* frameStats_ = nullptr;
};

template <class T> T* World::findObjectOfType() const {
    for (auto& g : objects_)
        if (!g->destroyed() && g->activeInHierarchy())
            if (T* t = g->getComponent<T>())
                return t;
    return nullptr;
}

template <class T> std::vector<T*> World::findObjectsOfType() const {
    std::vector<T*> out;
    for (auto& g : objects_)
        if (!g->destroyed() && g->activeInHierarchy())
            for (T* t : g->getComponents<T>())
                out.push_back(t);
    return out;
}

} // namespace tg
