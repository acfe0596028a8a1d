// Mud on the shared tyre material, the wash, and the tow on the real truck.
#include <gtest/gtest.h>

#include "platform/core/registry.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "rules/guincho.h"
#include "rules/lamateste.h"
#include "state/data_game.h"
#include "support/fixtures.h"
#include "support/road.h"

using namespace tg;

namespace {

// Two wheels sharing the tyre material, a mud zone 30 m ahead and a kinematic traffic car.
std::string mudScene() {
    // The mud zone is 6 m deep around z 30, so it spans z 27 to 33. The traffic car starts at z
    // 15, between the truck and the zone, and has to be moved aside before the truck is launched.
    return test::scene(
        {test::ground(),
         test::truck(
             "caminhao", "Player", {0, 1.2f, 0},
             R"(, { "type": "guincho", "posiinicial": [100, 1, 50], "rotacaoinicial": [0, 90, 0], "valorguincho": 300 })"),
         R"({ "id": "roda1", "name": "Roda1", "parent": "caminhao", "components": [ { "type": "MeshRenderer", "mesh": "Cylinder", "materials": ["Pneu"] } ] })",
         R"({ "id": "roda2", "name": "Roda2", "parent": "caminhao", "components": [ { "type": "MeshRenderer", "mesh": "Cylinder", "materials": ["Pneu"] } ] })",
         test::kinematicCar("carro", "AI", {0, 0, 15}),
         test::volume(
             "lama", {0, 1.5f, 30}, {8, 3, 6},
             R"(, { "type": "LAMATESTE", "Lama": "lama", "pneulimpo": "pneu", "MaterialRoda": "Pneu" })")});
}

struct MudAndTow : ::testing::Test {
    test::GameFixture game;
    GameObject* object(const std::string& name) { return game.world().find(name); }
    LAMATESTE& mud() { return *object("lama")->getComponent<LAMATESTE>(); }
    std::shared_ptr<Texture> wheelTexture(const std::string& wheel) {
        // Reads the shared material, so a texture swapped on "Pneu" shows on both wheels.
        return object("caminhao/" + wheel)
            ->getComponent<MeshRenderer>()
            ->sharedMaterial()
            ->mainTexture;
    }
    // Runs an operation by its registered name, without arguments; the name must exist on the
    // component's type, as the result is used at once.
    void call(Component& c, const std::string& op) { c.type()->operation(op)->call(c, {}); }
};

TEST_F(MudAndTow, OnlyThePlayerMuddiesTheTyresAndTheWashCleansThem) {
    game.loadScene(mudScene());
    game.run(2);
    // If both textures were the same object, the checks below would pass without proving anything.
    ASSERT_NE(mud().Lama, mud().pneulimpo);
    EXPECT_EQ(wheelTexture("Roda1"), mud().pneulimpo);

    object("carro")->transform().setPosition({0, 0, 30});
    game.run(0.5);
    EXPECT_EQ(wheelTexture("Roda1"), mud().pneulimpo) << "a traffic car leaves them clean";
    object("carro")->transform().setPosition({20, 0, 30}); // out of the truck's way

    test::launch(game.world(), "caminhao", 40);
    // 40 km/h is about 11 m/s, so three seconds bring the truck some 33 m ahead at most, just
    // beyond the zone's centre.
    game.run(3);
    ASSERT_GT(object("caminhao")->transform().position().z, 30);
    EXPECT_EQ(wheelTexture("Roda1"), mud().Lama);
    EXPECT_EQ(wheelTexture("Roda2"), mud().Lama) << "every wheel shares the material";

    for (int i = 0; i < 2; ++i) {
        call(mud(), "limparpneu"); // washing clean tyres changes nothing
        EXPECT_EQ(wheelTexture("Roda1"), mud().pneulimpo);
        EXPECT_EQ(wheelTexture("Roda2"), mud().pneulimpo);
    }
}

TEST_F(MudAndTow, TheTowKeepsTheVelocityAndChargesEachTime) {
    game.loadScene(mudScene());
    game.run(2);
    // Set after the scene has loaded and run, so that start-up cannot change the starting sum.
    DataGame::Result = 500;
    test::launch(game.world(), "caminhao", 50);
    game.frames(1);
    GameObject* truck = object("caminhao");
    Rigidbody& body = *truck->getComponent<Rigidbody>();
    // A copy, to compare with after the tow, whereas `body` is a reference and follows the truck.
    Vec3 before = body.velocity;
    guincho& tow = *truck->getComponent<guincho>();

    call(tow, "Setguinchar");
    EXPECT_EQ(DataGame::Result, 200);
    // Checked before another frame runs, so the operation itself must have moved the truck.
    EXPECT_NEAR(glm::distance(truck->transform().position(), Vec3(100, 1, 50)), 0, 1e-3);
    EXPECT_NEAR(truck->transform().eulerAngles().y, 90, 1e-2);
    game.frames(1);
    // The truck now faces 90 degrees, yet its velocity keeps the old world direction along z.
    EXPECT_NEAR(glm::distance(body.velocity, before), 0, 0.5) << "still moving as before";
    // One frame at about 13.9 m/s carries it some 0.23 m on from the destination.
    EXPECT_NEAR(glm::distance(truck->transform().position(), Vec3(100, 1, 50) + before / 60.0f), 0,
                0.3);

    call(tow, "Setguinchar"); // from the destination itself: charged again, below zero
    // 500 - 300 = 200 after the first tow, and 200 - 300 = -100 after this one.
    EXPECT_EQ(DataGame::Result, -100);
}

} // namespace
