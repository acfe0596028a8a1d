// Traffic over long runs on the real physics: the driving map's town fills up to its ceiling, the
// test crossing's traffic waits at red lights, a traffic car does not open the map's toll barrier.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "rules/mep_pedagio.h"
#include "rules/mep_pedagio_entrada.h"
#include "rules/mep_pedagio_saida.h"
#include "support/fixtures.h"
#include "traffic/ai_controller.h"
#include "traffic/ai_instantiate.h"
#include "traffic/ai_vehicle.h"
#include "traffic/traffic_lights.h"

using namespace tg;

namespace {

struct TownTraffic : ::testing::Test {
    test::GameFixture game;
    World& world() { return game.world(); }
    template <class T> std::vector<T*> all() {
        std::vector<T*> out;
        for (auto& g : world().objects())
            if (!g->destroyed() && g->activeInHierarchy())
                if (T* c = g->getComponent<T>())
                    out.push_back(c);
        return out;
    }
    double now() { return world().time().time; }
};

// Metres from a point to a light's barrier along its lane, and aside of the lane.
struct Place {
    float ahead, aside;
};
Place placeOf(Vec3 p, const BoxCollider& barrier) {
    Vec3 d = barrier.transform().position() - p;
    Vec3 along = barrier.transform().forward();
    float ahead = glm::dot(d, along);
    return {ahead, glm::length(d - along * ahead)};
}

struct Watch {
    int least = 1 << 30, most = 0; // vehicles in the scene after the first half minute
    int waited = 0;                // frames a vehicle stood still before a red barrier
    int ranRed = 0;                // vehicles past a barrier that was red since they came up to it
};

// Runs the loaded scene until `seconds`, watching every vehicle against every red barrier.
Watch watch(test::GameFixture& game, TownTraffic& t, double seconds) {
    Watch w;
    // The vehicles in a red barrier's lane whose sensor was before it, still red since.
    std::set<std::pair<const AIVehicle*, const BoxCollider*>> before;
    while (t.now() < seconds) {
        game.frames(1);
        std::vector<AIVehicle*> cars = t.all<AIVehicle>();
        if (t.now() > 30) {
            w.least = std::min(w.least, static_cast<int>(cars.size()));
            w.most = std::max(w.most, static_cast<int>(cars.size()));
        }
        std::set<std::pair<const AIVehicle*, const BoxCollider*>> seen;
        for (TrafficLights* group : t.all<TrafficLights>())
            for (const TrafficLight& light : group->trafficLights) {
                BoxCollider* barrier = light.collider.get();
                if (!barrier || !barrier->enabled())
                    continue;
                for (AIVehicle* v : cars) {
                    Transform* sensor = v->sensorStartPosition.get();
                    Place body = placeOf(v->transform().position(), *barrier);
                    bool facing =
                        glm::dot(v->transform().forward(), barrier->transform().forward()) > 0.9f;
                    if (!sensor || !facing || body.aside > 2 || body.ahead > 30 || body.ahead < -6)
                        continue;
                    auto key = std::make_pair(v, barrier);
                    if (placeOf(sensor->position(), *barrier).ahead > 1)
                        seen.insert(key);
                    else if (body.ahead < 0 && before.count(key))
                        ++w.ranRed;
                    else if (before.count(key))
                        seen.insert(key);
                    if (body.ahead > 0 && v->speed() == 0)
                        ++w.waited;
                }
            }
        before = std::move(seen);
    }
    return w;
}

TEST_F(TownTraffic, TheTownFillsUpToItsCeiling) {
    ASSERT_EQ(game.engine().scenes().loadNow("Mapa"), "");
    game.frames(1);
    ASSERT_EQ(all<AIController>().size(), 1u);
    const int ceiling = all<AIController>()[0]->maxVehicles;
    const int spawnPoints = static_cast<int>(all<AIInstantiate>().size());
    ASSERT_GT(ceiling, 0);
    Watch w = watch(game, *this, 75);
    EXPECT_GE(w.least, ceiling / 2) << "the town keeps its traffic";
    // Spawn points go on between two counts: at most one more vehicle from each.
    EXPECT_LE(w.most, ceiling + spawnPoints);
}

TEST_F(TownTraffic, TrafficWaitsAtARedLightAndGoesOnGreen) {
    // The traffic test crossing: its lights turn every ten seconds.
    ASSERT_EQ(game.engine().scenes().loadNow("TesteTrafego"), "");
    game.frames(1);
    Watch w = watch(game, *this, 45);
    EXPECT_GT(w.waited, 0) << "some vehicle waited at a red light";
    EXPECT_EQ(w.ranRed, 0) << "none drove through a red light";
    GameObject* car = world().find("carro1");
    ASSERT_NE(car, nullptr);
    EXPECT_GT(car->getComponent<AIVehicle>()->speed(), 0) << "on its way again";
}

TEST_F(TownTraffic, ATrafficCarDoesNotOpenTheTollBarrierABusDoes) {
    ASSERT_EQ(game.engine().scenes().loadNow("Mapa"), "");
    game.frames(1);
    GameObject* plaza = nullptr;
    for (auto& g : world().objects())
        if (g->name == "Pedagio" && !plaza)
            plaza = g.get();
    ASSERT_NE(plaza, nullptr);
    MepPedagio& state = *plaza->getComponent<MepPedagio>();
    GameObject* tpl = all<AIController>()[0]->vehiclesToInstantiate[0].vehicleTemplate.get();
    ASSERT_NE(tpl, nullptr);
    ASSERT_EQ(tpl->tag, "AI");
    // A clone of the town's car, driven by hand through the plaza's eastbound lane; the same car
    // wearing the buses' tag opens it.
    Vec3 entrada = plaza->getComponentInChildren<MepPedagioEntrada>()->transform().position();
    Vec3 saida = plaza->getComponentInChildren<MepPedagioSaida>()->transform().position();
    for (const char* tag : {"AI", "AIBus"}) {
        SCOPED_TRACE(tag);
        bool opens = std::string(tag) == "AIBus";
        GameObject* car =
            world().instantiate(*tpl, entrada - Vec3(10, 1.5f, 0), plaza->transform().rotation());
        car->tag = tag;
        car->getComponent<AIVehicle>()->setEnabled(false);
        bool opened = false;
        for (float x = entrada.x - 10; x < saida.x + 10; x += 0.5f) {
            car->transform().setPosition({x, 0, entrada.z});
            game.frames(1);
            opened = opened || state.liberando();
        }
        EXPECT_EQ(opened, opens);
        EXPECT_EQ(state.veiculoAcabouDeSair, opens);
        world().destroy(car);
        game.frames(1);
    }
}

} // namespace
