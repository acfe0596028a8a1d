// The frame loop and the life of scene objects.
#include "platform/core/world.h"

#include <algorithm>
#include <unordered_set>

#include "platform/core/frame_stats.h"
#include "platform/core/registry.h"

namespace tg {

// Owns the scene objects and drives them through the frame. createObject and instantiate build
// objects outside the world and pass them to adopt, which lists and wakes them; step() then runs
// systems, behaviours, timers and routines in a fixed order. Destroying only marks objects, and
// purgeDestroyed frees them later, so raw pointers used by the passes of a frame stay valid. The
// log and the routines read the clock through this world.
World::World(const Registry& registry, uint64_t seed) : registry_(registry), random_(seed) {
    log_.setClock([this] { return time_.time; });
    routines_.now = [this] { return time_.time; };
    routines_.frame = [this] { return time_.frameCount; };
}

World::~World() {
    // Routines first: their frames may hold handles into the objects.
    routines_.clear();
    objects_.clear();
    templates_.clear();
}

void World::removeSystem(System* s) {
    std::erase(systems_, s);
}

// ---- objects -------------------------------------------------------------------

GameObject* World::createObject(const std::string& name, Transform* parent) {
    auto g = std::make_shared<GameObject>(*this, name);
    // Linked before adopt, so the parent's active state already counts when the object wakes.
    if (parent)
        g->transform().setParent(parent, false);
    adopt({g});
    return g.get();
}

void World::registerComponent(Component* c) {
    if (auto* b = dynamic_cast<Behaviour*>(c))
        behaviours_.push_back(b);
    GameObject* g = c->gameObject();
    // On a switched-off object the component is only listed; awoken_ stays false and no callback
    // runs.
    if (!g->activeInHierarchy())
        return;
    c->awoken_ = true;
    c->Awake();
    // Awake may have disabled or destroyed the component or switched its object off, so everything
    // is checked again before OnEnable.
    if (c->enabled_ && !c->destroyed() && g->activeInHierarchy()) {
        c->live_ = true;
        c->OnEnable();
    }
}

void World::adopt(const std::vector<std::shared_ptr<GameObject>>& built) {
    // The whole batch is listed before anything wakes, so the first Awake already finds every
    // object of it in objects_.
    for (auto& g : built) {
        g->inWorld_ = true;
        g->creationIndex_ = nextCreationIndex_++;
        objects_.push_back(g);
        for (auto& c : g->components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get()))
                behaviours_.push_back(b);
    }
    // Parents before children, in the order given: each object wakes as it switches on.
    std::unordered_set<const GameObject*> inBatch;
    for (auto& g : built)
        inBatch.insert(g.get());
    for (auto& g : built) {
        GameObject* p = g->parent();
        // A child inside the batch is left to the refresh of its parent; only the tops of the
        // batch are started here.
        if (p && inBatch.count(p))
            continue;
        if (p && !p->inWorld_)
            continue;
        g->activeInHierarchy_ = false;
        g->refreshActive(p ? p->activeInHierarchy() : true);
    }
}

// Lists an object before its children. instantiate depends on this order when it looks up the
// clone of a parent.
static void collect(GameObject* g, std::vector<GameObject*>& out) {
    out.push_back(g);
    for (Transform* c : g->transform().children())
        collect(c->gameObject(), out);
}

GameObject* World::instantiate(const GameObject& original, Transform* parent) {
    std::vector<GameObject*> sources;
    collect(const_cast<GameObject*>(&original), sources);

    RemapContext remap;
    remap.registry = &registry_;
    std::vector<std::shared_ptr<GameObject>> clones;
    for (GameObject* src : sources) {
        auto g = std::make_shared<GameObject>(*this, src->name);
        g->tag = src->tag;
        g->layer = src->layer;
        g->activeSelf_ = src->activeSelf_;
        Transform& t = g->transform();
        t.localPosition_ = src->transform().localPosition_;
        t.localRotation_ = src->transform().localRotation_;
        t.localScale_ = src->transform().localScale_;
        remap.map[src] = g.get();
        remap.map[&src->transform()] = &t;
        // The original's own parent has no clone, so the original is left out here. For the others
        // at() succeeds, because the parent was cloned in an earlier round.
        if (GameObject* sp = src->parent(); sp && src != &original)
            t.setParent(&static_cast<GameObject*>(remap.map.at(sp))->transform(), false);
        for (auto& sc : src->components_) {
            // The transform was copied by hand above. Components that are destroyed or whose type
            // has no factory are not cloned.
            if (sc.get() == &src->transform() || sc->destroyed() || !sc->type_ ||
                !sc->type_->create)
                continue;
            auto c = sc->type_->create();
            for (const FieldInfo& f : sc->type_->fields)
                f.copy(c.get(), static_cast<Object*>(sc.get()));
            remap.map[sc.get()] = c.get();
            g->attach(std::move(c), sc->type_);
        }
        clones.push_back(std::move(g));
    }
    // A second pass, because a field may refer to an object further down the list, and the map is
    // complete only once every clone exists.
    for (size_t i = 0; i < sources.size(); ++i) {
        GameObject* src = sources[i];
        for (auto& sc : src->components_) {
            Object* clone = remap.lookup(sc.get());
            if (!clone || !sc->type_ || sc.get() == &src->transform())
                continue;
            for (const FieldInfo& f : sc->type_->fields)
                f.remap(static_cast<Object*>(clone), remap);
        }
    }
    GameObject* root = clones.front().get();
    root->name = original.name + "(Clone)";
    if (parent)
        root->transform().setParent(parent, false);
    // Waking comes last, so Awake sees fields that are already copied and remapped.
    adopt(clones);
    return root;
}

GameObject* World::instantiate(const GameObject& original, Vec3 position, Quat rotation) {
    GameObject* g = instantiate(original, nullptr);
    g->transform().setPosition(position);
    g->transform().setRotation(rotation);
    return g;
}

void World::destroy(GameObject* g, double delay) {
    if (!g || g->destroyed())
        return;
    // The queue holds a handle, so an object that is destroyed some other way before the delay
    // ends is simply passed over.
    if (delay > 0) {
        delayedDestroys_.push_back({Handle<Object>(g), time_.time + delay});
        return;
    }
    // Unlinked from the parent, whose child list would otherwise keep a pointer to an object about
    // to be freed. Links further down can stay, as the whole tree goes together.
    if (Transform* p = g->transform().parent()) {
        auto& siblings = p->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &g->transform()),
                       siblings.end());
        g->transform().parent_ = nullptr;
    }
    destroyTree(g);
    purgeNeeded_ = true;
}

void World::destroyTree(GameObject* g) {
    if (g->destroyed())
        return;
    // Switched off while the components are still intact; the loop below then destroys them one by
    // one.
    if (g->activeInHierarchy_) {
        g->activeSelf_ = false;
        g->refreshActive(false);
    }
    for (auto& c : g->components_)
        destroyComponentNow(c.get());
    g->destroyed_ = true;
    g->activeInHierarchy_ = false;
    for (Transform* child : g->transform().children())
        destroyTree(child->gameObject());
}

// OnDisable runs only for a component that is live and OnDestroy only for one that has woken, in
// that order. One that never woke gets neither.
void World::destroyComponentNow(Component* c) {
    if (c->destroyed())
        return;
    if (c->live_) {
        c->live_ = false;
        c->OnDisable();
    }
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        routines_.stopAll(*b);
        timers_.cancel(*b);
    }
    if (c->awoken_)
        c->OnDestroy();
    c->destroyed_ = true;
}

void World::destroy(Component* c, double delay) {
    if (!c || c->destroyed())
        return;
    // A transform cannot go without its object, so this request takes the whole object.
    if (c == &c->transform())
        return destroy(c->gameObject(), delay);
    if (delay > 0) {
        delayedDestroys_.push_back({Handle<Object>(c), time_.time + delay});
        return;
    }
    destroyComponentNow(c);
    purgeNeeded_ = true;
}

void World::dontDestroyOnLoad(GameObject* g) {
    if (!g)
        return;
    // The whole hierarchy stays, as it must stay together.
    Transform* root = g->transform().root();
    // Marking the root is enough, because unloadScene tests the flag on parentless objects only.
    root->gameObject()->persistent_ = true;
}

std::vector<GameObject*> World::findGameObjectsWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    for (auto& g : objects_)
        if (!g->destroyed() && g->activeInHierarchy() && g->tag == tag)
            out.push_back(g.get());
    return out;
}

GameObject* World::findWithTag(const std::string& tag) const {
    for (auto& g : objects_)
        if (!g->destroyed() && g->activeInHierarchy() && g->tag == tag)
            return g.get();
    return nullptr;
}

GameObject* World::find(const std::string& nameOrPath) const {
    bool isPath = nameOrPath.find('/') != std::string::npos;
    for (auto& g : objects_) {
        if (g->destroyed() || !g->activeInHierarchy())
            continue;
        // A name with a slash is compared with the object's whole path(), a plain one with its
        // name alone.
        if (isPath ? g->path() == nameOrPath : g->name == nameOrPath)
            return g.get();
    }
    return nullptr;
}

void World::unloadScene() {
    // Gathered first, because callbacks run by destroyTree may create objects and so grow objects_
    // during the loop.
    std::vector<GameObject*> roots;
    for (auto& g : objects_)
        if (!g->destroyed() && !g->parent() && !g->persistent())
            roots.push_back(g.get());
    for (GameObject* g : roots)
        destroyTree(g);
    templates_.clear();
    // Frees at once instead of waiting for the end of a frame, which would pull objects from under
    // a running pass; hence between frames only.
    purgeDestroyed();
}

void World::notifySceneChanging() {
    for (System* s : systems_)
        s->sceneChanging(*this);
}

void World::notifyQuitting() {
    for (System* s : systems_)
        s->quitting(*this);
}

void World::requestQuit() {
    // Systems hear of quitting at the first request; later ones do not notify them again.
    if (!quitRequested_)
        notifyQuitting();
    quitRequested_ = true;
}

void World::purgeDestroyed() {
    purgeNeeded_ = false;
    // These are raw pointers to components that the objects own, so they must leave the list
    // before the components are freed, or destroyed() would read freed memory.
    std::erase_if(behaviours_, [](Behaviour* b) { return b->destroyed(); });
    for (auto& g : objects_) {
        if (g->destroyed())
            continue;
        std::erase_if(g->components_,
                      [](const std::shared_ptr<Component>& c) { return c->destroyed(); });
    }
    std::erase_if(objects_, [](const std::shared_ptr<GameObject>& g) { return g->destroyed(); });
}

// ---- frames -------------------------------------------------------------------------

template <class F> void World::eachBehaviour(F f) {
    // By index: behaviours created during the pass wait for the next frame.
    size_t count = behaviours_.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = behaviours_[i];
        // Nothing gets a frame callback before its Start has run. Behaviours destroyed during the
        // pass are only marked, so the indexes hold.
        if (!b->destroyed() && b->started_ && b->isActiveAndEnabled())
            f(*b);
    }
}

void World::runStarts() {
    size_t count = behaviours_.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = behaviours_[i];
        // A behaviour that is switched off stays unmarked, so its Start comes in the first frame
        // that finds it on.
        if (b->started_ || b->destroyed() || !b->isActiveAndEnabled())
            continue;
        b->started_ = true;
        b->Start();
    }
}

void World::runDelayedDestroys() {
    // Moved aside because OnDestroy may queue further delayed destroys while this loop runs.
    // Entries not yet due are put back.
    auto pending = std::move(delayedDestroys_);
    delayedDestroys_.clear();
    for (auto& d : pending) {
        Object* o = d.target.get();
        if (!o)
            continue;
        if (time_.time + 1e-9 < d.due) {
            delayedDestroys_.push_back(d);
            continue;
        }
        if (auto* g = dynamic_cast<GameObject*>(o))
            destroy(g);
        else if (auto* c = dynamic_cast<Component*>(o))
            destroy(c);
    }
}

void World::step(float dt) {
    if (frameStats_)
        frameStats_->beginFrame();
    time_.unscaledDeltaTime = dt;
    // Worked out once per frame, so a change of timeScale during the frame shows in deltaTime from
    // the next one.
    time_.deltaTime = dt * time_.timeScale;

    for (System* s : systems_)
        s->beginFrame(*this);
    input_.beginFrame();
    runStarts();

    fixedAccumulator_ += time_.deltaTime;
    // Takes whole fixed steps out of the scaled time and carries the rest over: 0.05 s gives two
    // steps of 0.02 and leaves 0.01. The 1e-7 keeps rounding from costing a frame of 0.02 its
    // step. Testing timeScale each round lets a FixedUpdate that pauses the game stop the
    // remaining steps.
    while (time_.timeScale > 0 && fixedAccumulator_ + 1e-7 >= Time::kFixedStep) {
        fixedAccumulator_ -= Time::kFixedStep;
        float frameDelta = time_.deltaTime;
        // FixedUpdate reads deltaTime like any other code, so it holds the fixed step here and
        // gets the frame's value back for Update.
        time_.deltaTime = Time::kFixedStep;
        eachBehaviour([](Behaviour& b) { b.FixedUpdate(); });
        for (System* s : systems_)
            s->fixedStep(*this, Time::kFixedStep);
        time_.deltaTime = frameDelta;
    }

    for (System* s : systems_)
        s->update(*this);
    eachBehaviour([](Behaviour& b) { b.Update(); });
    timers_.runDue(time_.time, log_);
    routines_.resumeAll();
    eachBehaviour([](Behaviour& b) { b.LateUpdate(); });
    for (System* s : systems_)
        s->render(*this);

    runDelayedDestroys();
    // Comes after all passes over the behaviours and before endFrame, where systems may count on
    // marked objects being gone.
    if (purgeNeeded_)
        purgeDestroyed();
    for (System* s : systems_)
        s->endFrame(*this);

    time_.frameCount++;
    // The clocks move last, so the whole frame, timers included, sees one time; the first frame
    // runs at 0.
    time_.time += time_.deltaTime;
    time_.unscaledTime += dt;
    if (frameStats_)
        frameStats_->endFrame();
}

} // namespace tg
