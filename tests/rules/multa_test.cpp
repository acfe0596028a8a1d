// The red-light zone closes its light group's pay window when the player drives in, and only then.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/world.h"
#include "support/fixtures.h"
#include "support/road.h"
#include "traffic/traffic_lights.h"

using namespace tg;

namespace {

// A group of one light with 10 s phases (pay window from 2 s to 10 s of each), and its zone
// at z 40, one object below the group.
std::string crossing() {
    return R"({ "id": "verde" }, { "id": "vermelho" },
        { "id": "barreira", "position": [20, 1, 0], "components": [ { "type": "BoxCollider", "size": [4, 2, 1] } ] },
        { "id": "grupo", "name": "Semaforos", "components": [ { "type": "TrafficLights", "time": 10, "trafficLights": [
            { "collider": { "ref": "barreira", "component": "BoxCollider" }, "green": { "ref": "verde" }, "red": { "ref": "vermelho" } } ] } ] },
        { "id": "cruzamento", "name": "Cruzamento", "parent": "grupo" },
        { "id": "zona", "name": "Zona", "parent": "cruzamento", "position": [0, 1.5, 40], "components": [
            { "type": "BoxCollider", "size": [8, 3, 2], "isTrigger": true }, { "type": "Multa" } ] })";
}

struct RedLightZone : ::testing::Test {
    std::unique_ptr<test::GameFixture> fixture = std::make_unique<test::GameFixture>();

    // A fresh engine, so each case starts its clock and the lights' cycle at zero.
    void fresh() {
        fixture.reset();
        fixture = std::make_unique<test::GameFixture>();
    }
    GameObject* object(const std::string& name) { return fixture->world().find(name); }
    TrafficLights& group() { return *object("Semaforos")->getComponent<TrafficLights>(); }
    void runTo(double t) {
        while (fixture->world().time().time + 1e-9 < t)
            fixture->frames(1);
    }
    void place(const std::string& name, float z) {
        object(name)->transform().setPosition({0, 0, z});
        fixture->run(0.1);
    }
};

TEST_F(RedLightZone, ThePlayerInsideThePayWindowClosesItUntilTheNextWindow) {
    fixture->loadScene(
        test::scene({test::ground(), crossing(), test::truck("caminhao", "Player", {0, 1.2f, 0})}));
    runTo(2.5);
    ASSERT_TRUE(group().canPay);
    test::launch(fixture->world(), "caminhao", 60);
    double end = fixture->world().time().time + 5;
    while (group().canPay && fixture->world().time().time < end)
        fixture->frames(1);
    EXPECT_FALSE(group().canPay) << "cleared by the truck";
    EXPECT_GT(object("caminhao")->transform().position().z, 40 - 8) << "at the zone";
    runTo(11.9);
    EXPECT_FALSE(group().canPay) << "stays closed for the rest of the phase";
    runTo(12.1);
    EXPECT_TRUE(group().canPay) << "the next window opens as usual";
}

TEST_F(RedLightZone, OutsideTheWindowOrForAnotherTagNothingChanges) {
    struct Case {
        const char* why;
        const char* tag;
        double enterAt; // seconds of game time
        bool canPayAfter;
    } cases[] = {
        {"the player before the window opens", "Player", 1, true},
        {"a traffic car inside the window", "AI", 4, true},
        {"a bus inside the window", "AIBus", 4, true},
        {"the player inside the window", "Player", 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        fresh();
        fixture->loadScene(test::scene(
            {test::ground(), crossing(), test::kinematicCar("carro", c.tag, {0, 0, 20})}));
        runTo(c.enterAt);
        place("carro", 40);
        runTo(5);
        EXPECT_EQ(group().canPay, c.canPayAfter);
    }
}

} // namespace
