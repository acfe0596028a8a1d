// Timed scene changes, loading screens in both modes, scene buttons and quitting.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/prefs/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "state/data_game.h"
#include "support/fixtures.h"
#include "ui/loading2.h"

using namespace tg;

namespace {

// Runs scenes that lead to another scene or out of the game, and checks when the change happens
// and what is shown meanwhile. SetUp() writes a small target scene to a temporary folder,
// loadingScreen() builds screens that point at it, and arrived() tells whether the switch took
// place. Waits are tested from both sides, just before and just after they are due. The quit test
// instead reads the store back from copied files.
struct SceneFlow : ::testing::Test {
    test::GameFixture game;
    test::TempDir dir;
    std::string target; // a scene file holding one object, "Alvo"

    void SetUp() override {
        target = dir.file("Alvo.json");
        std::ofstream(target) << R"({ "objects": [ { "id": "alvo", "name": "Alvo" } ] })";
    }
    bool arrived() { return game.world().find("Alvo") != nullptr; }

    // A loading screen; `label` null leaves the label out, `bar` false the bar.
    std::string loadingScreen(int mode, const char* label = "Carregando", bool bar = true) {
        std::string objects =
            R"({ "id": "tela", "name": "Tela", "components": [ { "type": "Loading2", "cenaACarregar": ")" +
            target + R"(", "TipoDeCarregamento": )" + std::to_string(mode);
        // A null label leaves out both the reference and the object it names, so no reference is
        // left without a target. An empty string is not null and still creates the label.
        if (label)
            objects += R"(, "TextoProgresso": { "ref": "rotulo" })";
        if (bar)
            objects += R"(, "barraDeCarregamento": { "ref": "barra" })";
        objects += " } ] }";
        if (label)
            objects +=
                std::string(
                    R"(, { "id": "rotulo", "name": "Rotulo", "components": [ { "type": "Text", "text": ")") +
                label + R"(" } ] })";
        if (bar)
            objects +=
                R"(, { "id": "barra", "name": "Barra", "components": [ { "type": "Image" } ] })";
        return R"({ "objects": [ )" + objects + " ] }";
    }
    std::string label() { return game.world().find("Rotulo")->getComponent<Text>()->text(); }
    float bar() { return game.world().find("Barra")->getComponent<Image>()->fillAmount(); }
};

TEST_F(SceneFlow, FixedTimeAtStartUpFillsWithTheClockThenLoads) {
    game.loadScene(loadingScreen(1));
    game.frames(1);
    EXPECT_EQ(label(), "Carregando 0%");
    EXPECT_EQ(game.world().find("Barra")->getComponent<Image>()->type, Image::Type::Filled);
    // Half of the five seconds: with the first frame the clock is at about 2.52 s, which gives 50%
    // and a bar of about 0.503, inside the tolerance.
    game.run(2.5);
    EXPECT_EQ(label(), "Carregando 50%");
    EXPECT_NEAR(bar(), 0.5f, 0.01f);
    // Now at about 4.97 s, and 4.97 / 5 is 99.3%, shown as 99%. The last 0.1 s crosses the five
    // seconds.
    game.run(2.45);
    EXPECT_FALSE(arrived()) << "not before the five seconds";
    EXPECT_EQ(label(), "Carregando 99%");
    game.run(0.1);
    EXPECT_TRUE(arrived());
}

TEST_F(SceneFlow, ALateFixedTimeScreenIsFullAtOnceButStillWaits) {
    game.loadScene(R"({ "objects": [] })");
    game.run(6);
    // The fill follows the game clock, which already stands at 6 s, so 6 / 5 is held at 100%. The
    // wait is counted from the loading of this screen, so it still takes five seconds: nothing at
    // about 4.9 s, arrived by about 5.1 s.
    game.loadScene(loadingScreen(1));
    game.frames(1);
    EXPECT_EQ(label(), "Carregando 100%");
    EXPECT_EQ(bar(), 1.0f);
    game.run(4.9);
    EXPECT_FALSE(arrived());
    game.run(0.2);
    EXPECT_TRUE(arrived());
}

TEST_F(SceneFlow, BackgroundLoadingShowsTheLoadsProgressAndSwitches) {
    struct Case {
        const char* why;
        int mode;
        const char* label;
        bool bar;
        bool loads;
        const char* firstLabel;
    } cases[] = {
        {"background load with bar and label", 0, "Carregando", true, true, "Carregando 0%"},
        {"neither bar nor label still loads", 0, nullptr, false, true, nullptr},
        {"an unknown mode loads nothing; an empty label shows a space and 0%", 2, "", true, false,
         " 0%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        game.loadScene(loadingScreen(c.mode, c.label, c.bar));
        game.frames(1);
        // The case without a label has no Rotulo object, and label() would follow a null pointer.
        if (c.firstLabel) {
            EXPECT_EQ(label(), c.firstLabel);
        }
        int highest = 0;
        // Progress is read before each frame, since that frame may switch scenes and take the
        // screen with it; hence also the null check. Ten frames are the limit, so a mode that
        // loads nothing does not loop forever.
        for (int i = 0; i < 10 && !arrived(); ++i) {
            if (auto* screen = game.world().find("Tela"))
                highest = std::max(highest, screen->getComponent<Loading2>()->progress());
            game.frames(1);
        }
        EXPECT_EQ(arrived(), c.loads);
        if (c.loads && c.label) {
            EXPECT_GT(highest, 0) << "the label followed the load";
        }
        if (!c.loads) {
            // Twice the five seconds of the fixed-time mode, so an unknown mode that fell back to
            // that wait would be caught.
            game.run(10);
            EXPECT_FALSE(arrived());
            EXPECT_EQ(label(), " 0%");
            EXPECT_EQ(bar(), 0.0f);
        }
    }
}

TEST_F(SceneFlow, TimedLoadAndSceneButtons) {
    game.loadScene(
        R"({ "objects": [ { "id": "l", "name": "Load", "components": [ { "type": "Load", "Cena": ")" +
        target + R"(", "TempoEsperar": 2 } ] } ] })");
    game.run(1.9);
    EXPECT_FALSE(arrived());
    game.run(0.2);
    EXPECT_TRUE(arrived());

    game.loadScene(
        R"({ "objects": [ { "id": "m", "name": "Menu", "components": [ { "type": "Menu" } ] },
      { "id": "b", "name": "Jogar", "components": [ { "type": "Button", "onClick": [
          { "target": { "ref": "m" }, "component": "Menu", "operation": "ChangeScene", "argument": ")" +
        target + R"(" } ] } ] } ] })");
    game.frames(1);
    game.world().find("Jogar")->getComponent<Button>()->click();
    EXPECT_FALSE(arrived()) << "a load takes effect at the next frame";
    game.frames(1);
    EXPECT_TRUE(arrived());
}

// Quitting commits the store at once, whatever the store's cadence: read back from the file by a
// second connection, as the next run of the game would.
TEST_F(SceneFlow, BackKeyAndQuitButtonQuitWithTheStoreCommitted) {
    struct Case {
        const char* why;
        bool backKey;
    } cases[] = {{"the back key", true}, {"the quit button", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        game.restart();
        game.loadScene(R"({ "objects": [
          { "id": "d", "name": "Dinheiro", "components": [ { "type": "Text" }, { "type": "Dinheiro", "MoneyUI": { "ref": "d" } } ] },
          { "id": "x", "name": "Sair", "components": [ { "type": "ExitApp" }, { "type": "ApplicationManager" } ] },
          { "id": "b", "name": "BotaoSair", "components": [ { "type": "Button", "onClick": [
              { "target": { "ref": "x" }, "component": "ApplicationManager", "operation": "Quit" } ] } ] } ] })");
        game.run(1);
        // Takes up the commit that is due, so that 4321 is still waiting in memory when the game
        // quits. It also replaces the 4321 that the first case left in the store, which restart()
        // keeps; otherwise the second case could pass on the old value.
        DataGame::Result = 1;
        game.frames(1); // stored and committed: the next commit is due 0.2 s later
        DataGame::Result = 4321;
        game.frames(1); // stored in memory only
        // The key press needs a frame to be noticed, while the click does its work within the
        // call.
        if (c.backKey) {
            game.world().input().pressKey("escape");
            game.frames(1);
        } else {
            game.world().find("BotaoSair")->getComponent<Button>()->click();
        }
        EXPECT_TRUE(game.world().quitRequested());
        // The message is expected from the back key alone, which tells the two ways of quitting
        // apart.
        EXPECT_EQ(game.world().log().contains("Quit app"), c.backKey);
        // The running game holds its file: read a copy of what is on disk, as a crash would leave
        // it.
        test::TempDir copy;
        // The commit may still sit in SQLite's -wal file, so a copy of the main file alone could
        // miss it.
        for (const char* part : {"", "-wal"}) {
            std::string from = game.prefsPath() + part;
            if (std::filesystem::exists(from))
                std::filesystem::copy_file(from, copy.file("prefs.db") + part);
        }
        Log log;
        auto reader = Prefs::open(copy.file("prefs.db"), log);
        EXPECT_EQ(reader->getFloat("Dinheiro"), 4321.0f);
    }
}

} // namespace
