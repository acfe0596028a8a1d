// Probe behaviours for the core tests.
#include "support/probes.h"

#include "platform/core/registry.h"
#include "platform/engine/engine.h"

namespace tg::test {

// Lets the core tests see which engine calls reach a behaviour, and in what order. ProbeWorld
// registers the types, builds a world on them and points the static journal at its own list, so
// probes everywhere write to the ProbeWorld created last. A probe's entry starts with its label
// or, if that is empty, its object's name, and with no journal set nothing is written.
void Probe::log(const char* what) {
    if (journal)
        journal->push_back((label.empty() ? gameObject()->name : label) + "." + what);
}

void registerProbes(Registry& r) {
    r.behaviour<Probe>("Probe")
        .field("label", &Probe::label)
        .field("counter", &Probe::counter)
        .field("amount", &Probe::amount)
        .field("note", &Probe::note)
        .field("other", &Probe::other)
        .field("peer", &Probe::peer)
        .field("list", &Probe::list)
        .operation("Tick", &Probe::Tick)
        .operation("Add", &Probe::Add)
        .operation("SetAmount", &Probe::SetAmount)
        .operation("SetNote", &Probe::SetNote)
        .operation("SetOther", &Probe::SetOther);
    r.record<ProbeRecord>("ProbeRecord")
        .field("index", &ProbeRecord::index)
        .field("position", &ProbeRecord::position)
        .field("links", &ProbeRecord::links)
        .field("target", &ProbeRecord::target);
    r.behaviour<RecordHolder>("RecordHolder")
        .field("records", &RecordHolder::records)
        .field("tint", &RecordHolder::tint)
        .field("onPoke", &RecordHolder::onPoke)
        .field("flag", &RecordHolder::flag);
}

ProbeWorld::ProbeWorld() {
    registerEngineTypes(registry);
    registerProbes(registry);
    world = std::make_unique<World>(registry, 7);
    world->log().setEcho(false);
    Probe::journal = &journal;
}

ProbeWorld::~ProbeWorld() {
    // The world goes first, so calls made while it is torn down still find a journal to write to.
    world.reset();
    Probe::journal = nullptr;
}

GameObject* ProbeWorld::make(const std::string& name, GameObject* parent) {
    // Without a parent the object is created with a null parent transform.
    return world->createObject(name, parent ? &parent->transform() : nullptr);
}

Probe* ProbeWorld::probe(const std::string& name, GameObject* parent) {
    return make(name, parent)->addComponent<Probe>();
}

void ProbeWorld::frames(int n, float dt) {
    for (int i = 0; i < n; ++i)
        world->step(dt);
}

std::vector<std::string> ProbeWorld::only(const std::string& part) const {
    std::vector<std::string> out;
    // Matches any part of an entry: "Update" also finds LateUpdate and FixedUpdate, while
    // ".Update" does not.
    for (const auto& e : journal)
        if (e.find(part) != std::string::npos)
            out.push_back(e);
    return out;
}

} // namespace tg::test
