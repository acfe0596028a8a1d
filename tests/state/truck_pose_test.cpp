// Saved truck pose and the truck record's skin address, on the real store across restarts.
#include <gtest/gtest.h>

#include "state/caminhao.h"
#include "state/instantiate.h"
#include "support/fixtures.h"

using namespace tg;

namespace {

// Two trucks; "Scania" carries the save tag.
const char* kPoseScene = R"({ "objects": [
    { "id": "scania", "name": "Scania", "tag": "NewSave", "position": [10, 0, 20],
      "components": [ { "type": "Caminhão", "NomeCaminhão": "SkinScania" } ] },
    { "id": "volvo", "name": "Volvo", "position": [-5, 0, 0],
      "components": [ { "type": "Caminhão", "NomeCaminhão": "SkinVolvo" } ] },
    { "id": "spawn", "name": "Spawn", "components": [ { "type": "Instantiate",
      "Veiculos": [ { "ref": "scania", "component": "Transform" }, { "ref": "volvo", "component": "Transform" } ] } ] } ] })";

// A pose is stored as seven floats, each key being the truck's object name plus one of these
// endings, as in ScaniaPosX.
const char* kPoseKeys[] = {"PosX", "PosY", "PosZ", "RotX", "RotY", "RotZ", "RotW"};

struct PoseTest : ::testing::Test {
    test::GameFixture game;
    // Looked up on each call, because a restart destroys the engine and its objects with it.
    Instantiate* spawn() { return game.world().find("Spawn")->getComponent<Instantiate>(); }
    Transform& truck(const std::string& name) { return game.world().find(name)->transform(); }
    // Each save logs the truck's name as a line of its own, so counting the exact matches counts
    // the saves.
    int savesLogged() {
        int n = 0;
        for (const auto& l : game.world().log().lines())
            n += l.text == "Scania";
        return n;
    }
    void start() {
        game.loadScene(kPoseScene);
        game.frames(1);
    }
};

TEST_F(PoseTest, ThePoseIsSavedAfterFiveSecondsAndRestoredAfterARestart) {
    start();
    spawn()->Escolher(0);
    // No record yet: the truck stays where the scene put it.
    EXPECT_EQ(truck("Scania").position(), Vec3(10, 0, 20));
    // Stops just short of the five seconds. The next 0.2 seconds carry the clock to about 5.1,
    // past the first save.
    game.run(4.9);
    EXPECT_FALSE(game.prefs().hasKey("ScaniaPosX"));
    game.run(0.2);
    for (const char* k : kPoseKeys)
        EXPECT_TRUE(game.prefs().hasKey(std::string("Scania") + k)) << k;
    EXPECT_EQ(savesLogged(), 1);

    const Quat turned = angleAxis(90, Vec3(0, 1, 0));
    truck("Scania").setPosition({100, 2, -50});
    truck("Scania").setRotation(turned);
    // Brings the clock to about 10.1 seconds, past the second save at 10.
    game.run(5.0); // the next save
    EXPECT_EQ(savesLogged(), 2);
    truck("Scania").setPosition({0, 0, 0}); // moved after the last save: lost

    game.restart();
    start();
    // Loading the scene alone does not restore the pose. That happens in Escolher, from the
    // record.
    EXPECT_EQ(truck("Scania").position(), Vec3(10, 0, 20));
    spawn()->Escolher(0);
    EXPECT_EQ(truck("Scania").position(), Vec3(100, 2, -50));
    Quat q = truck("Scania").rotation();
    // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1.
    EXPECT_NEAR(std::abs(glm::dot(q, turned)), 1.0f, 1e-6f);
    // The other truck has no record of its own.
    spawn()->Escolher(1);
    EXPECT_EQ(truck("Volvo").position(), Vec3(-5, 0, 0));
}

TEST_F(PoseTest, EachChoiceAddsASchedule) {
    start();
    spawn()->Escolher(0);
    spawn()->Escolher(0);
    // The extra 0.05 seconds is three frames of margin, so rounding in the summed steps cannot
    // leave the save just out of reach.
    game.run(5.05);
    EXPECT_EQ(savesLogged(), 2);
    game.run(5.0);
    // Two schedules run side by side and both repeat: two saves by 5 seconds, four by 10.
    EXPECT_EQ(savesLogged(), 4);
}

TEST_F(PoseTest, AChoiceOffTheListRestoresNothingButStillSaves) {
    // A restored record would move the truck to x = 1, so staying at 10 shows that nothing was
    // read.
    game.prefs().setFloat("ScaniaPosX", 1);
    start();
    // The list has two trucks, at 0 and 1, so these are the first index past the end and one
    // before the start.
    for (int bad : {2, -1})
        spawn()->Escolher(bad);
    EXPECT_EQ(truck("Scania").position(), Vec3(10, 0, 20));
    game.run(5.05);
    EXPECT_EQ(savesLogged(), 2);
    // The scheduled save wrote the truck's real x over the 1 stored above.
    EXPECT_EQ(game.prefs().getFloat("ScaniaPosX"), 10.0f);
}

// T is on the list and can be chosen, but no object has the NewSave tag. Six seconds would be
// enough for a first save.
TEST_F(PoseTest, WithoutTheSaveTagNothingIsScheduled) {
    game.loadScene(R"({ "objects": [ { "id": "t", "name": "T" },
        { "id": "spawn", "name": "Spawn", "components": [ { "type": "Instantiate", "Veiculos": [ { "ref": "t", "component": "Transform" } ] } ] } ] })");
    game.frames(1);
    spawn()->Escolher(0);
    game.run(6);
    EXPECT_FALSE(spawn()->isInvoking("Save"));
    EXPECT_FALSE(game.prefs().hasKey("TPosX"));
}

TEST_F(PoseTest, TheSkinAddressIsLoadedAtStartAndSavedOnRequest) {
    // The key is the text in the truck's NomeCaminhão field, not its object name.
    game.prefs().setString("SkinScania", "http://127.0.0.1/a.png");
    start();
    auto* scania = game.world().find("Scania")->getComponent<Caminhão>();
    auto* volvo = game.world().find("Volvo")->getComponent<Caminhão>();
    EXPECT_EQ(scania->UrlSkin, "http://127.0.0.1/a.png");
    EXPECT_EQ(volvo->UrlSkin, "");
    scania->UrlSkin = "";
    scania->SaveSkin();
    volvo->UrlSkin = "http://127.0.0.1/b.png";
    volvo->SaveSkin();
    // Ends the engine that owns both trucks, so the pointers above must not be used after this and
    // the trucks are looked up again.
    game.restart();
    start();
    EXPECT_EQ(game.world().find("Scania")->getComponent<Caminhão>()->UrlSkin, "");
    EXPECT_TRUE(game.prefs().hasKey("SkinScania"));
    EXPECT_EQ(game.world().find("Volvo")->getComponent<Caminhão>()->UrlSkin,
              "http://127.0.0.1/b.png");
}

} // namespace
