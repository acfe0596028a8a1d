// The chosen vehicle's look on the driving rig: its model alone, or the rig's own for index 0,
// an empty entry or an index off the list, with the accessories that fit it only; the garage's
// choice carries over a scene change.
#include <gtest/gtest.h>

#include "platform/render/mesh_renderer.h"
#include "platform/ui/button.h"
#include "state/data_game.h"
#include "support/fixtures.h"

using namespace tg;

namespace {

// A rig with its own look (vehicle 0), an empty entry (vehicle 1) and two models (2 and 3).
const char* rigScene = R"({ "objects": [
    { "id": "rig", "name": "Rig", "components": [ { "type": "MeshRenderer", "mesh": "Box" },
      { "type": "VeiculoEscolhido", "Padrao": { "ref": "rig", "component": "MeshRenderer" },
        "Veiculos": [ null, null, { "ref": "m2" }, { "ref": "m3" } ], "SoComPadrao": [ { "ref": "acc" } ] } ] },
    { "id": "acc", "name": "Acessorios", "parent": "rig" },
    { "id": "m2", "name": "Modelo2", "parent": "rig", "active": false },
    { "id": "m3", "name": "Modelo3", "parent": "rig", "active": false } ] })";

// Reads the look back from the world: models and accessories by whether their object is found, the
// rig's own look by its renderer.
struct ChosenVehicle : ::testing::Test {
    test::GameFixture game;
    // Both indices are static and outlive the game fixture, so they are set back for the tests
    // that follow.
    void TearDown() override {
        DataGame::SelectionIndexCar = 0;
        DataGame::RodasIndex = 0;
    }
    // Relies on find() passing over inactive objects: a path that gives null means hidden here.
    bool shown(const char* path) {
        GameObject* g = game.world().find(path);
        return g != nullptr;
    }
    // The rig object stays active whichever vehicle is chosen, because the models are its
    // children; only its renderer is switched.
    bool own() { return game.world().find("Rig")->getComponent<MeshRenderer>()->enabled(); }
};

TEST_F(ChosenVehicle, OnlyTheChosenLookIsShown) {
    struct Case {
        const char* why;
        int index;
        bool own, m2, m3;
    };
    // The list has entries 0 to 3 and the first two are null, so only 2 and 3 name a model. Index
    // 7 is past the end.
    const Case cases[] = {
        {"vehicle 0 is the rig's own look", 0, true, false, false},
        {"an empty entry keeps the rig's own look", 1, true, false, false},
        {"a model hides the rig's own look", 2, false, true, false},
        {"the last model", 3, false, false, true},
        {"an index off the list keeps the rig's own look", 7, true, false, false},
        {"a negative index too", -1, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        game.restart();
        // Set after the restart and before the scene loads, so the choice is in place when the rig
        // starts.
        DataGame::SelectionIndexCar = c.index;
        game.loadScene(rigScene);
        game.frames(1);
        EXPECT_EQ(own(), c.own);
        EXPECT_EQ(shown("Rig/Modelo2"), c.m2);
        EXPECT_EQ(shown("Rig/Modelo3"), c.m3);
        EXPECT_EQ(shown("Rig/Acessorios"), c.own) << "the accessories go with the rig's own look";
    }
}

TEST_F(ChosenVehicle, TheGaragesStartButtonDrivesTheVehicleOnShow) {
    // loadNow() returns an error text, which is empty when the scene was loaded.
    ASSERT_EQ(game.engine().scenes().loadNow("Garagem"), "");
    game.frames(1);
    // Enough for the one purchase below, which costs 80000 and has to leave 20000.
    DataGame::Result = 100000;
    game.world().find("Canvas/RodaProxima")->getComponent<Button>()->click();
    game.frames(1);
    EXPECT_EQ(DataGame::RodasIndex, 1) << "one wheel set a click";
    // Twelve steps lead from index 0 to 12. The buttons count from 1, so that is vehicle 13. Each
    // click gets its own frame so the screen can follow.
    for (int i = 0; i < 12; ++i) {
        game.world().find("Canvas/BotaoProximo")->getComponent<Button>()->click();
        game.frames(1);
    }
    // This button only opens the question; the purchase is made by the "Sim" button below it.
    game.world().find("Canvas/Comprar13")->getComponent<Button>()->click();
    game.frames(1);
    game.world().find("Canvas/DesejaComprar13/Sim")->getComponent<Button>()->click();
    game.frames(1);
    EXPECT_FLOAT_EQ(DataGame::Result, 100000 - 80000);
    game.world().find("Canvas/Comecar13")->getComponent<Button>()->click();
    // Leaves time for the loading screen to run and the map to take over from the garage.
    game.run(3);
    ASSERT_NE(game.world().find("Caminhao"), nullptr) << "the loading screen reached the map";
    // The choice made in the garage is static state, so it survives the scene change and selects
    // the model on the new rig.
    EXPECT_NE(game.world().find("Caminhao/Veiculo13"), nullptr);
    EXPECT_EQ(game.world().find("Caminhao/Veiculo2"), nullptr);
    // With a model chosen, the rig's own look and the accessories that go with it must both be
    // gone.
    EXPECT_FALSE(game.world().find("Caminhao")->getComponent<MeshRenderer>()->enabled());
    EXPECT_EQ(game.world().find("Caminhao/Acessorios"), nullptr);
}

} // namespace
