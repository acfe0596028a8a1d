// One frame of traffic physics: 500 kinematic vehicles moving, sensing with three rays each,
// passing bollards that their right-hand rays meet, and driving through 200 trigger volumes,
// on the real engine and Bullet. The hits and trigger entries a frame sit beside the time.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "support/fixtures.h"

using namespace tg;

namespace {

constexpr int kLanes = 50;
constexpr int kVehiclesPerLane = 10; // 500 vehicles
constexpr int kVolumesPerLane = 4;   // 200 volumes
constexpr int kBollardsPerLane =
    10;                            // beside the lane, where the 22-degree ray to the right reaches
constexpr float kLaneLength = 200; // metres; vehicles wrap round at the end
constexpr float kFrame = 1.0f / 60;
constexpr float kSpeed = 60 / 3.6f; // m/s
constexpr float kReach = 5;

// Counts what enters and leaves, as a waypoint or a spawn point would.
class Counter : public Behaviour {
public:
    inline static long entries = 0;
    int inside = 0;
    void OnTriggerEnter(Collider&) override {
        ++inside;
        ++entries;
    }
    void OnTriggerExit(Collider&) override { --inside; }
};

std::string trafficScene() {
    std::string s =
        R"({ "objects": [ { "id": "estrada", "name": "Estrada", "layer": 9, "components": [
        { "type": "GroundCollider", "pieces": [ { "center": [250, -0.5, 100], "size": [600, 1, 300] } ] } ] })";
    for (int lane = 0; lane < kLanes; ++lane) {
        std::string x = std::to_string(lane * 10);
        for (int i = 0; i < kVolumesPerLane; ++i)
            s +=
                R"(, { "id": "w)" + std::to_string(lane) + "_" + std::to_string(i) +
                R"(", "position": [)" + x + ", 1, " +
                std::to_string(25 + i * kLaneLength / kVolumesPerLane) +
                R"(], "components": [ { "type": "BoxCollider", "size": [4, 3, 2], "isTrigger": true } ] })";
        std::string side = std::to_string(lane * 10 + 1.2);
        for (int i = 0; i < kBollardsPerLane; ++i)
            s += R"(, { "id": "b)" + std::to_string(lane) + "_" + std::to_string(i) +
                 R"(", "name": "Balizador", "position": [)" + side + ", 1, " +
                 std::to_string(10 + i * kLaneLength / kBollardsPerLane + lane % 7 * 2.9f) +
                 R"(], "components": [ { "type": "BoxCollider", "size": [1, 2, 1] } ] })";
        for (int i = 0; i < kVehiclesPerLane; ++i) {
            std::string id = "v" + std::to_string(lane) + "_" + std::to_string(i);
            s += R"(, { "id": ")" + id + R"(", "name": "Carro", "tag": "AI", "position": [)" + x +
                 ", 0.8, " + std::to_string(i * kLaneLength / kVehiclesPerLane) +
                 R"(], "components": [
                   { "type": "Rigidbody", "isKinematic": true }, { "type": "BoxCollider", "size": [2, 1.5, 4.5] } ] })";
            s += R"(, { "id": ")" + id + R"(s", "name": "Sensor", "parent": ")" + id +
                 R"(", "position": [0, 0, 2.3] })";
        }
    }
    return s + " ] }";
}

struct Traffic {
    test::GameFixture game;
    std::vector<Transform*> vehicles, sensors;
    long hits = 0;

    Traffic() {
        game.loadScene(trafficScene());
        for (GameObject* g : game.world().findGameObjectsWithTag("AI")) {
            vehicles.push_back(&g->transform());
            sensors.push_back(g->transform().child(0));
        }
        for (auto& g : game.world().objects())
            if (g->getComponent<Collider>() && g->getComponent<Collider>()->isTrigger)
                g->addComponent<Counter>();
        // Two seconds of driving first: Bullet sorts its broadphase trees as the steps go.
        for (int i = 0; i < 120; ++i) {
            drive();
            game.frames(1, kFrame);
        }
    }
    void drive() {
        for (Transform* t : vehicles) {
            Vec3 p = t->position() + t->forward() * (kSpeed * kFrame);
            if (p.z > kLaneLength)
                p.z -= kLaneLength;
            t->setPosition(p);
        }
    }
    void sense() {
        Physics& physics = game.engine().physics();
        for (size_t i = 0; i < vehicles.size(); ++i) {
            Vec3 from = sensors[i]->position();
            Vec3 ahead = vehicles[i]->forward(), up = vehicles[i]->up();
            // All three every time, as a vehicle that is not stopped casts them.
            hits += physics.raycast(from, ahead, kReach).has_value();
            hits += physics.raycast(from, angleAxis(22, up) * ahead, kReach).has_value();
            hits += physics.raycast(from, angleAxis(-22, up) * ahead, kReach).has_value();
        }
    }
    void step() { game.engine().physics().fixedStep(game.world(), Time::kFixedStep); }
};

// Per frame: the rays that hit something and the trigger volumes entered.
void countWork(benchmark::State& state, const Traffic& traffic, long hitsBefore,
               long entriesBefore) {
    state.counters["hits"] = benchmark::Counter(static_cast<double>(traffic.hits - hitsBefore),
                                                benchmark::Counter::kAvgIterations);
    state.counters["trigger_entries"] = benchmark::Counter(
        static_cast<double>(Counter::entries - entriesBefore), benchmark::Counter::kAvgIterations);
}

// The worst frame: every vehicle moves and casts its three rays, and a physics step falls in it.
void BM_TrafficFrame(benchmark::State& state) {
    Traffic traffic;
    long hits = traffic.hits, entries = Counter::entries;
    for (auto _ : state) {
        traffic.drive();
        traffic.sense();
        traffic.step();
    }
    state.counters["vehicles"] = static_cast<double>(traffic.vehicles.size());
    countWork(state, traffic, hits, entries);
}
BENCHMARK(BM_TrafficFrame)->Unit(benchmark::kMillisecond);

void BM_TrafficRays(benchmark::State& state) {
    Traffic traffic;
    long hits = traffic.hits;
    for (auto _ : state)
        traffic.sense();
    state.counters["rays"] = benchmark::Counter(3.0 * traffic.vehicles.size(),
                                                benchmark::Counter::kIsIterationInvariantRate);
    countWork(state, traffic, hits, Counter::entries);
}
BENCHMARK(BM_TrafficRays)->Unit(benchmark::kMillisecond);

void BM_TrafficStep(benchmark::State& state) {
    Traffic traffic;
    long entries = Counter::entries;
    for (auto _ : state) {
        traffic.drive();
        traffic.step();
    }
    countWork(state, traffic, traffic.hits, entries);
}
BENCHMARK(BM_TrafficStep)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
