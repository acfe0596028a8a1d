// The game's own scenes from the first one: name, welcome card, loading bar, menu, driving, quit.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/ui/button.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "support/fixtures.h"
#include "ui/nome.h"

using namespace tg;

namespace {

// These tests drive the engine inside the test process, stepping frames by hand. Nome::NomePlayer
// is static and outlives a fixture, so it is cleared on both sides; otherwise one test's player
// name would leak into the next.
struct GameFlow : ::testing::Test {
    test::GameFixture game;
    void SetUp() override { Nome::NomePlayer.clear(); }
    void TearDown() override { Nome::NomePlayer.clear(); }
    GameObject* find(const std::string& path) { return game.world().find(path); }
    // text() and click() use the found object without a null check, so the path must be on screen
    // by then; a test that is unsure asks find() or runUntil() first.
    std::string text(const std::string& path) { return find(path)->getComponent<Text>()->text(); }
    void click(const std::string& path) { find(path)->getComponent<Button>()->click(); }
    // Runs until the object shows up, at most `seconds`.
    bool runUntil(const std::string& path, double seconds) {
        // The limit is game time, which moves only with the frames run here, so a slow machine
        // does not shorten the wait.
        double end = game.world().time().time + seconds;
        while (!find(path) && game.world().time().time < end)
            game.frames(1);
        // Looks once more, because the object may have appeared in the last frame before the
        // limit.
        return find(path) != nullptr;
    }
};

TEST_F(GameFlow, FromTheFirstSceneToTheRoadAndOut) {
    // loadNow returns an error text, and an empty one means the scene loaded.
    ASSERT_EQ(game.engine().scenes().loadNow("Inicio"), "");
    game.frames(1);
    ASSERT_NE(find("Canvas/PainelNome"), nullptr) << "a new player is asked for a name";
    ASSERT_NE(find("Canvas/BoasVindas"), nullptr) << "and welcomed";
    find("Canvas/PainelNome/Campo")->getComponent<InputField>()->text = "Ana";
    click("Canvas/PainelNome/Ok");
    // No frame is run between the click and this check: the panel closes within the click itself.
    EXPECT_EQ(find("Canvas/PainelNome"), nullptr);
    EXPECT_EQ(text("Canvas/NomeJogador"), "Ana");

    // Six seconds are 50%, so the whole bar takes twelve; the 6.1 allowed below carries the clock
    // just past that.
    game.run(6);
    EXPECT_EQ(text("Canvas/Dica"), "Preparando a estrada 50%")
        << "the bar counts from the start of the game";
    ASSERT_TRUE(runUntil("Canvas/Jogar", 6.1));
    EXPECT_EQ(text("Canvas/NomeJogador"), "Ana");
    EXPECT_EQ(find("Canvas/PainelNome"), nullptr) << "the menu knows the name";
    // Exactly one object tagged DATA is left after the scene changes, neither lost nor doubled.
    EXPECT_EQ(game.world().findGameObjectsWithTag("DATA").size(), 1u);

    click("Canvas/Jogar");
    ASSERT_TRUE(runUntil("Caminhao", 1)) << "the loading screen loads the road in the background";
    game.world().input().pressKey("escape");
    game.frames(1);
    EXPECT_TRUE(game.world().quitRequested());
    EXPECT_TRUE(game.world().log().contains("Quit app"));

    // The next start on this device: no panels, the name back from the store.
    game.restart();
    // The static would survive the restart, and the name found below would then prove nothing
    // about the store.
    Nome::NomePlayer.clear();
    ASSERT_EQ(game.engine().scenes().loadNow("Inicio"), "");
    game.frames(1);
    EXPECT_EQ(find("Canvas/PainelNome"), nullptr);
    EXPECT_EQ(find("Canvas/BoasVindas"), nullptr);
    EXPECT_EQ(text("Canvas/NomeJogador"), "Ana");
}

TEST_F(GameFlow, OfflineTheOnlineButtonsHide) {
    game.engine().device().internetReachable = false;
    ASSERT_EQ(game.engine().scenes().loadNow("Menu"), "");
    game.frames(1);
    EXPECT_EQ(find("Canvas/Botoes"), nullptr);
    EXPECT_NE(find("Canvas/Jogar"), nullptr);
    // The buttons come back on the next frame without loading the scene again, so the connection
    // is looked at while the menu runs.
    game.engine().device().internetReachable = true;
    game.frames(1);
    EXPECT_NE(find("Canvas/Botoes/Facebook"), nullptr);
}

TEST_F(GameFlow, EveryShippedSceneLoadsAndTheBackKeyQuitsIt) {
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(TG_SOURCE_DIR) + "/assets/scenes")) {
        SCOPED_TRACE(entry.path().string());
        // A restart per scene clears the quit request of the scene before, which would otherwise
        // make the last check pass by itself.
        game.restart();
        // The file name without its ending is the scene name. Files of other kinds are not
        // filtered out, so a stray one in this folder would be tried as a scene.
        ASSERT_EQ(game.engine().scenes().loadNow(entry.path().stem().string()), "");
        game.frames(2);
        game.world().input().pressKey("escape");
        game.frames(1);
        EXPECT_TRUE(game.world().quitRequested());
    }
}

} // namespace
