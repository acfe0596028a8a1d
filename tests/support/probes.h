// Probe behaviours that write every engine call into a shared journal, for the core tests.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/registry.h"
#include "platform/core/world.h"

namespace tg::test {

using Journal = std::vector<std::string>;

// Records "<object>.<call>" for each engine call it receives.
class Probe : public Behaviour {
public:
    std::string label;
    int counter = 0;
    float amount = 0;
    std::string note;
    Handle<GameObject> other;
    Handle<Probe> peer;
    std::vector<Handle<GameObject>> list;

    inline static Journal* journal = nullptr;

    void Awake() override { log("Awake"); }
    void OnEnable() override { log("OnEnable"); }
    void OnDisable() override { log("OnDisable"); }
    void Start() override { log("Start"); }
    void Update() override { log("Update"); }
    void LateUpdate() override { log("LateUpdate"); }
    void FixedUpdate() override { log("FixedUpdate"); }
    void OnDestroy() override { log("OnDestroy"); }

    void Tick() {
        ++counter;
        log("Tick");
    }
    void Add(int n) { counter += n; }
    void SetAmount(float v) { amount = v; }
    void SetNote(const std::string& s) { note = s; }
    void SetOther(GameObject* g) { other = g; }

private:
    void log(const char* what);
};

// A plain record with a reference, for nested fields.
struct ProbeRecord {
    int index = 0;
    Vec3 position{0, 0, 0};
    std::vector<int> links;
    Handle<GameObject> target;
};

class RecordHolder : public Behaviour {
public:
    std::vector<ProbeRecord> records;
    Color tint;
    Event onPoke;
    bool flag = false;
};

void registerProbes(Registry& r);

// A bare world with the engine's types and the probes, and a journal.
struct ProbeWorld {
    Registry registry;
    std::unique_ptr<World> world;
    Journal journal;

    ProbeWorld();
    ~ProbeWorld();
    GameObject* make(const std::string& name, GameObject* parent = nullptr);
    Probe* probe(const std::string& name, GameObject* parent = nullptr);
    void frames(int n, float dt = 1.0f / 60.0f);
    // Journal entries that contain `part`, in order.
    std::vector<std::string> only(const std::string& part) const;
};

} // namespace tg::test
