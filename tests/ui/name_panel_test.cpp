// The name panel: read and written only with an internet route, never over unread values.
#include <gtest/gtest.h>

#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "support/fixtures.h"
#include "ui/nome.h"

using namespace tg;

namespace {

// The panel with its field, error notice and name label; `sceneId` is the scene's own Id.
std::string namePanel(int sceneId = 0) {
    return R"({ "objects": [
      { "id": "nome", "name": "Nome", "components": [ { "type": "Nome", "nome": { "ref": "campo" }, "Erro": { "ref": "erro" },
          "Nomi": { "ref": "painel" }, "Id": )" +
           std::to_string(sceneId) + R"(, "NomeTxt": { "ref": "rotulo" } } ] },
      { "id": "rotulo", "name": "Rotulo", "components": [ { "type": "Text", "text": "Motorista" } ] },
      { "id": "painel", "name": "Painel" },
      { "id": "campo", "name": "Campo", "parent": "painel", "components": [ { "type": "InputField" } ] },
      { "id": "erro", "name": "Erro", "parent": "painel", "active": false } ] })";
}

struct NamePanel : ::testing::Test {
    test::GameFixture game;
    void SetUp() override { Nome::NomePlayer.clear(); } // a fresh program
    void TearDown() override { Nome::NomePlayer.clear(); }
    void online(bool on) { game.engine().device().internetReachable = on; }
    Nome* nome() { return game.world().find("Nome")->getComponent<Nome>(); }
    // The panel may be hidden, which searches do not see: go through the behaviour's own handle.
    bool panelShown() { return nome()->Nomi->activeSelf(); }
    std::string shownName() { return game.world().find("Rotulo")->getComponent<Text>()->text(); }
    void confirm(const std::string& typed) {
        nome()->nome->text = typed;
        nome()->Ok();
    }
};

TEST_F(NamePanel, TheStartFollowsTheRouteAndTheStoredFlag) {
    struct Case {
        const char* why;
        bool online;
        int sceneId;
        bool panel;
        const char* label;
    } cases[] = {
        {"online with a stored name: hidden, the name shown", true, 0, false, "Zé"},
        {"offline: the scene's own Id decides, the label stays", false, 0, true, "Motorista"},
        {"offline with a scene Id of 1: hidden", false, 1, false, "Motorista"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        game.prefs().setString("NomePlayer", "Zé");
        game.prefs().setInt("id", 1);
        online(c.online);
        game.loadScene(namePanel(c.sceneId));
        game.frames(1);
        EXPECT_EQ(panelShown(), c.panel);
        EXPECT_EQ(shownName(), c.label);
    }
}

TEST_F(NamePanel, AnEmptyNameShowsTheErrorAndSpacesAreAName) {
    game.loadScene(namePanel());
    game.frames(1);
    ASSERT_TRUE(panelShown()) << "a new player is asked";
    confirm("");
    EXPECT_TRUE(nome()->Erro->activeSelf());
    EXPECT_TRUE(panelShown());
    confirm("   ");
    EXPECT_FALSE(panelShown());
    EXPECT_EQ(shownName(), "   ");
    game.frames(1);
    EXPECT_EQ(game.prefs().getString("NomePlayer"), "   ");
    EXPECT_EQ(game.prefs().getInt("id"), 1);
}

TEST_F(NamePanel, AnOfflineStartNeverOverwritesTheStoredName) {
    game.prefs().setString("NomePlayer", "Zé");
    game.prefs().setInt("id", 1);
    online(false);
    game.loadScene(namePanel());
    game.frames(2);
    online(true); // the route comes back in this scene
    game.frames(2);
    EXPECT_EQ(game.prefs().getString("NomePlayer"), "Zé");
    EXPECT_EQ(game.prefs().getInt("id"), 1);

    // A name typed offline waits for the route, then is stored.
    online(false);
    confirm("Ana");
    game.frames(2);
    EXPECT_EQ(game.prefs().getString("NomePlayer"), "Zé");
    online(true);
    game.frames(1);
    EXPECT_EQ(game.prefs().getString("NomePlayer"), "Ana");
}

} // namespace
