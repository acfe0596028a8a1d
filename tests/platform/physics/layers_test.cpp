// The layer collision matrix: which layers' bodies meet, from the project's file or a scene's
// settings.
#include <gtest/gtest.h>

#include <fstream>

#include "app/game_types.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene_loader.h"
#include "support/fixtures.h"

using namespace tg;

namespace {

// Counts contacts on the body it sits on.
class Bumps : public Behaviour {
public:
    // Zero after the run means the crate met nothing. The matrix test reads this beside the
    // crate's position, so a crate that was stopped and one that passed can't be confused.
    int contacts = 0;
    void OnCollisionEnter(const Collision&) override { ++contacts; }
};

// A dynamic crate on one layer sliding at a barrier on another, and the scene's own settings.
std::string scene(const Json& settings, int crateLayer = 5, int barrierLayer = 6) {
    // With gravity off the crate keeps its height of 1 and slides along +z at 10 m/s. The
    // barrier's near face is at 5 - 0.25 = 4.75, so they meet in about half a second when their
    // layers collide.
    Json objects = Json::array(
        {{{"id", "barreira"},
          {"name", "barreira"},
          {"layer", barrierLayer},
          {"position", {0, 1, 5}},
          {"components", Json::array({{{"type", "BoxCollider"}, {"size", {4, 2, 0.5}}}})}},
         {{"id", "caixa"},
          {"name", "caixa"},
          {"layer", crateLayer},
          {"position", {0, 1, 0}},
          {"components",
           Json::array({{{"type", "Rigidbody"}, {"useGravity", false}, {"velocity", {0, 0, 10}}},
                        {{"type", "BoxCollider"}}})}}});
    // A null `settings` leaves the PhysicsSettings object out of the scene altogether. The object
    // has no name, so tests look it up by its id, "fisica".
    if (!settings.is_null())
        objects.push_back({{"id", "fisica"},
                           {"components", Json::array({{{"type", "PhysicsSettings"},
                                                        {"ignoreLayerCollisions", settings}}})}});
    return Json{{"objects", objects}}.dump();
}

// Runs one scene per case and checks two independent signs of passing, position and contact count,
// then casts a ray to show that parted layers hide nothing from rays.
TEST(Layers, ABodyPassesWhatItsLayerDoesNotMeetWhileRaysStillSeeIt) {
    struct Case {
        const char* why;
        Json settings;
        int crate, barrier;
        bool passes;
    };
    // `nullptr` turns into a null Json, which makes scene() add no settings. The second case
    // writes the pair as {6, 5} while the crate is on 5 and the barrier on 6, so the order inside
    // a pair must not matter.
    const Case cases[] = {
        {"no settings: these layers meet", nullptr, 5, 6, false},
        {"the scene parts them", Json::array({{6, 5}}), 5, 6, true},
        {"another pair parted: these still meet", Json::array({{5, 7}}), 5, 6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        test::GameFixture game;
        game.loadScene(scene(c.settings, c.crate, c.barrier));
        GameObject* caixa = game.world().find("caixa");
        // Added before the run, since a contact made before the behaviour exists would not be
        // counted.
        Bumps* bumps = caixa->addComponent<Bumps>();
        // In 1.5 s an unhindered crate covers up to 15 m, far past the barrier, so the two
        // outcomes lie well apart.
        game.run(1.5, 1 / 60.0f);
        // The barrier's far face is at 5.25 and the crate is 0.5 deep on either side of its
        // centre, so it is clear at 5.75. Beyond 6 it is wholly through.
        EXPECT_EQ(caixa->transform().position().z > 6, c.passes);
        EXPECT_EQ(bumps->contacts == 0, c.passes);
        // The ray reaches z = 10. A crate that passed is beyond that, which leaves the barrier as
        // the thing to hit; a crate that was stopped stands in front of the barrier and may be hit
        // first, so the name is checked just for the passing cases.
        auto hit = game.engine().physics().raycast({0, 1, 0}, {0, 0, 1}, 10);
        ASSERT_TRUE(hit || caixa->transform().position().z < 5) << "rays see the barrier";
        if (c.passes) {
            EXPECT_EQ(hit->gameObject()->name, "barreira");
        }
    }
}

TEST(Layers, SwitchingTheScenesSettingsOffBringsBackTheProjectsMatrix) {
    test::GameFixture game;
    game.loadScene(scene(Json::array({{5, 6}})));
    Physics& physics = game.engine().physics();
    // Asked in the other order than the scene gives it: the matrix is symmetric.
    EXPECT_FALSE(physics.layers().collide(6, 5));
    EXPECT_TRUE(physics.layers().collide(5, 9));
    // The matrix is compared right after this with no frame run, so switching the object off has
    // to take effect at once.
    game.world().find("fisica")->setActive(false);
    EXPECT_EQ(physics.layers(), physics.projectLayers());
}

TEST(Layers, TheSettingsFileIsReadOrRefusedWithItsReason) {
    test::TempDir dir;
    struct Case {
        const char* why;
        std::string text;
        std::string error; // part of the reason; empty when it is read
    };
    // The bracketed index counts pairs from 0: in [[1, 2], [1, 2, 3]] the second entry is refused,
    // so the reason starts with [1]. A number too big for an int is reported as the largest int,
    // 2147483647.
    const Case cases[] = {
        {"pairs that do not collide", R"({"ignoreLayerCollisions": [[8, 10], [3, 3]]})", ""},
        {"nothing set: all collide", "{}", ""},
        {"not JSON", "{oops", "not valid JSON"},
        {"an unknown setting", R"({"gravity": 3})", "unknown setting \"gravity\""},
        {"a layer out of range", R"({"ignoreLayerCollisions": [[8, 32]]})",
         "[0]: layer 32 is not in 0..31"},
        // 2^32 + 8 would read as layer 8 if it wrapped.
        {"a layer past an int", R"({"ignoreLayerCollisions": [[4294967304, 2]]})",
         "[0]: layer 2147483647 is not in 0..31"},
        {"three layers in a pair", R"({"ignoreLayerCollisions": [[1, 2], [1, 2, 3]]})",
         "[1]: expected two layers"},
        {"a name for a layer", R"({"ignoreLayerCollisions": [["Player", 2]]})",
         "[0]: expected two layers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::string path = dir.file("physics.json");
        // The stream is a temporary, so the text is flushed and the file closed before
        // readPhysicsSettings opens it. Opening it again truncates what the previous case wrote.
        std::ofstream(path) << c.text;
        LayerMatrix m;
        std::string err = readPhysicsSettings(path, m);
        if (c.error.empty()) {
            EXPECT_EQ(err, "");
        } else {
            EXPECT_NE(err.find(path), std::string::npos) << err;
            EXPECT_NE(err.find(c.error), std::string::npos) << err;
            // Reading is all or nothing. In the case with three layers the first pair, [1, 2], is
            // good, yet it must not be applied once the second is refused.
            EXPECT_EQ(m, LayerMatrix()) << "a refused file changes nothing";
        }
    }
    // The loop checks just that a good file is accepted; this reads the same text again to check
    // what it sets. Parting 8 from 10 works both ways and leaves 8 meeting 8, while [3, 3] parts a
    // layer from itself.
    std::ofstream(dir.file("physics.json")) << R"({"ignoreLayerCollisions": [[8, 10], [3, 3]]})";
    LayerMatrix m;
    readPhysicsSettings(dir.file("physics.json"), m);
    EXPECT_FALSE(m.collide(8, 10));
    EXPECT_FALSE(m.collide(10, 8));
    EXPECT_FALSE(m.collide(3, 3));
    EXPECT_TRUE(m.collide(8, 8));
    EXPECT_TRUE(m.collide(3, 4));
}

TEST(Layers, TheEngineTakesTheProjectsFileBesideTheScenes) {
    test::TempDir dir;
    // The file has to be there before the Engine is constructed, because nothing after the
    // constructor tells it to read one.
    std::ofstream(dir.file("physics.json")) << R"({"ignoreLayerCollisions": [[8, 10]]})";
    EngineOptions o;
    o.assetsDir = dir.path().string();
    o.prefsInMemory = true;
    o.echoLog = false;
    Engine engine(o, registerGameTypes);
    EXPECT_FALSE(engine.physics().projectLayers().collide(10, 8));
    // No scene is loaded, so the matrix in force is the project's own.
    EXPECT_EQ(engine.physics().layers(), engine.physics().projectLayers());
    EXPECT_TRUE(engine.physics().layers().collide(8, 9));
}

// The checker refuses the file; the game loads it without the pair and says so.
TEST(Layers, ABadLayerPairIsAFaultTheGameLoadsPast) {
    test::GameFixture game;
    // Unlike the project's file, a scene with one bad pair is still built: ok() holds and the
    // fault comes back as a single warning that names the pair's index.
    BuiltScene built =
        buildScene(game.world(), Json::parse(scene(Json::array({{8, 40}, {8, 10}}))), "cena");
    ASSERT_TRUE(built.ok()) << built.error;
    ASSERT_EQ(built.warnings.size(), 1u);
    EXPECT_NE(built.warnings[0].find("ignoreLayerCollisions[0]"), std::string::npos)
        << built.warnings[0];
    EXPECT_NE(built.warnings[0].find("layer 40 is not in 0..31"), std::string::npos)
        << built.warnings[0];
    EXPECT_EQ(
        game.engine().scenes().loadNow(Json::parse(scene(Json::array({{8, 40}, {8, 10}}))), "cena"),
        "");
    game.frames(1);
    // The good pair stands after the bad one in the list, so reading must go on past a fault.
    EXPECT_FALSE(game.engine().physics().layers().collide(8, 10)) << "the good pair still holds";
}

} // namespace

namespace {

// The player's truck on layer 8 and a red light's box across the road on layer 10, as the scenes
// have it.
std::string truckAndBarrier(bool parted) {
    // The road's top is at y = 0. The barrier covers x from -3 to 3 and z from 29.75 to 30.25, and
    // the truck is 2.5 m wide, so driving straight along +z it can't go round.
    Json objects = Json::array(
        {{{"id", "estrada"},
          {"name", "Estrada"},
          {"layer", 9},
          {"components", Json::array({{{"type", "GroundCollider"},
                                       {"pieces", Json::array({{{"center", {0, -0.5, 0}},
                                                                {"size", {2000, 1, 2000}}}})}}})}},
         {{"id", "caminhao"},
          {"name", "Caminhao"},
          {"tag", "Player"},
          {"layer", 8},
          {"position", {0, 1.2, 0}},
          {"components",
           Json::array(
               {{{"type", "BoxCollider"}, {"center", {0, 0.9, 0}}, {"size", {2.5, 1.6, 7.5}}},
                {{"type", "VehicleController"}}})}},
         {{"id", "barreira"},
          {"name", "barreira"},
          {"layer", 10},
          {"position", {0, 1, 30}},
          {"components", Json::array({{{"type", "BoxCollider"}, {"size", {6, 2, 0.5}}}})}}});
    if (parted)
        objects.push_back(
            {{"id", "fisica"},
             {"components", Json::array({{{"type", "PhysicsSettings"},
                                          {"ignoreLayerCollisions", Json::array({{8, 10}})}}})}});
    return Json{{"objects", objects}}.dump();
}

} // namespace

// The wheels are rays rather than shapes, so parting the chassis from the box is not enough: a
// wheel ray that still found the box would lift the truck onto it. That is why the height is
// followed as well as the distance.
TEST(Layers, ThePlayersTruckDrivesThroughARedLightsBoxWhenTheLayersArePartedWheelsAndAll) {
    struct Case {
        const char* why;
        bool parted;
    };
    const Case cases[] = {{"parted: body and wheels pass it", true},
                          {"not parted: the box stops it", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        test::GameFixture game;
        game.loadScene(truckAndBarrier(c.parted));
        game.run(2, 1 / 60.0f); // settle on the suspension
        GameObject* truck = game.world().find("Caminhao");
        float restingHeight = truck->transform().position().y;
        game.world().input().pressKey("w");
        float highest = restingHeight;
        // Ends 15 m past the box, or at 25 s of game time, which includes the 2 s of settling. The
        // stopped truck runs into the time limit.
        while (game.world().time().time < 25 && truck->transform().position().z < 45) {
            game.frames(1, 1 / 60.0f);
            // Sampled at each frame, since a hop over the half-metre box would be long over when
            // the loop ends.
            highest = std::max(highest, truck->transform().position().y);
        }
        if (c.parted) {
            EXPECT_GT(truck->transform().position().z, 45);
            EXPECT_LT(highest - restingHeight, 0.05f) << "no wheel rode up on the box";
        } else {
            // The truck's collider reaches 3.75 m ahead of its origin, so one held at the near
            // face has its origin near z = 26.
            EXPECT_LT(truck->transform().position().z, 30);
        }
        // Traffic's rays see the box either way.
        auto hit = game.engine().physics().raycast({-2.8f, 1, 20}, {0, 0, 1}, 20);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->gameObject()->name, "barreira");
    }
}
