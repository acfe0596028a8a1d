// Wheel sets over the flat list: sets 0, 1, 8, the single entry past them, and indices off the
// list.
#include <gtest/gtest.h>

#include <set>

#include "platform/ui/button.h"
#include "shop/selecao_rodas.h"
#include "state/data_game.h"
#include "support/fixtures.h"

using namespace tg;

namespace {

// Loads a screen of 56 wheels with two step buttons, changes DataGame::RodasIndex directly or by
// clicking, and compares the wheels left active with the expected set. The index is static game
// state that the screen follows at the next frame, so a frame has to run between a change and its
// check; click() runs one itself.
std::string wheelScene() {
    std::string objects =
        R"({ "id": "next", "name": "Proximo", "components": [ { "type": "Button" } ] },
        { "id": "prev", "name": "Anterior", "components": [ { "type": "Button" } ] })";
    std::string list;
    for (int i = 0; i < 56; ++i) {
        objects += R"(, { "id": "r)" + std::to_string(i) + R"(", "name": "Roda)" +
                   std::to_string(i) + R"(" })";
        list += std::string(i ? ", " : "") + R"({ "ref": "r)" + std::to_string(i) + R"(" })";
    }
    objects += R"(, { "id": "screen", "components": [ { "type": "SeleçaoRodas", "Rodas": [ )" +
               list +
               R"( ], "BotaoProximo": { "ref": "next" }, "BotaoAnterior": { "ref": "prev" } } ] })";
    return R"({ "objects": [ )" + objects + " ] }";
}

// Both ends are included: range(7, 12) holds six wheels.
std::set<int> range(int first, int last) {
    std::set<int> s;
    for (int i = first; i <= last; ++i)
        s.insert(i);
    return s;
}

struct WheelTest : ::testing::Test {
    test::GameFixture game;
    // Takes the wheel number from the name, after the four letters of "Roda". The screen has to
    // switch the others off, since the scene marks none as inactive.
    std::set<int> shownWheels() {
        std::set<int> s;
        for (const auto& g : game.world().objects())
            if (g->name.rfind("Roda", 0) == 0 && g->activeSelf())
                s.insert(std::stoi(g->name.substr(4)));
        return s;
    }
    void click(const std::string& button) {
        game.world().find(button)->getComponent<Button>()->click();
        game.frames(1);
    }
};

TEST_F(WheelTest, EachIndexShowsItsSet) {
    struct Case {
        const char* why;
        int k;
        std::set<int> shown;
    };
    // Set 0 holds 7 wheels, sets 1 to 7 hold 6 each and set 8 holds 7, which makes 56. From set 1
    // on, set k starts at entry 6k + 1: set 7 at 43, set 8 at 49.
    const Case cases[] = {
        {"set 0 has seven wheels", 0, range(0, 6)},
        {"set 1: entry 1, of set 0, is hidden again", 1, range(7, 12)},
        {"set 7", 7, range(43, 48)},
        {"set 8 has seven wheels", 8, range(49, 55)},
        {"past the sets only the entry itself", 9, {9}},
        {"the last entry", 55, {55}},
        {"below the list: no wheel", -1, {}},
        {"past the list: no wheel", 56, {}},
    };
    // Loaded once for all cases, so each case also has to hide the wheels of the one before.
    game.loadScene(wheelScene());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        DataGame::RodasIndex = c.k;
        game.frames(1);
        EXPECT_EQ(shownWheels(), c.shown);
    }
}

TEST_F(WheelTest, TheButtonsStepTheIndexWithoutBoundsOrMoney) {
    game.loadScene(wheelScene());
    game.frames(1);
    // A known sum, so the check at the end can show that stepping costs nothing.
    DataGame::Result = 100;
    click("Proximo");
    EXPECT_EQ(DataGame::RodasIndex, 1);
    EXPECT_EQ(shownWheels(), range(7, 12));
    // Set 8 is the last one, yet the button goes on to 9, where only that single entry is shown.
    DataGame::RodasIndex = 8;
    click("Proximo");
    EXPECT_EQ(DataGame::RodasIndex, 9);
    EXPECT_EQ(shownWheels(), std::set<int>{9});
    DataGame::RodasIndex = 0;
    // There is no lower stop either: from 0 the index goes to -1 and no wheel is left.
    click("Anterior");
    EXPECT_EQ(DataGame::RodasIndex, -1);
    EXPECT_EQ(shownWheels(), std::set<int>{});
    EXPECT_EQ(DataGame::Result, 100.0f);
    EXPECT_FALSE(game.prefs().hasKey("roda7"));
}

} // namespace
