// The vehicle selection screen: purchases at the price and one below, buttons at the ends,
// start buttons of owned vehicles, ownership stored every frame.
#include <gtest/gtest.h>

#include "platform/ui/text.h"
#include "shop/selection_car.h"
#include "state/data_game.h"
#include "support/fixtures.h"

using namespace tg;

namespace {

// Three vehicles (the arrays are shorter than fifteen: entries that do not exist are skipped).
std::string selectionScene() {
    std::string objects =
        R"({ "id": "data", "tag": "DATA", "components": [ { "type": "DataGame" } ] },
        { "id": "next", "name": "Proximo" }, { "id": "prev", "name": "Anterior" },
        { "id": "price", "name": "Preco", "components": [ { "type": "Text" } ] })";
    // Runs parallel to kinds: lists[k] collects the references to the objects named after
    // kinds[k].
    std::string lists[4];
    const char* kinds[4] = {"Modelo", "Comprar", "SemDinheiro", "Comecar"};
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i < 3; ++i) {
            std::string id = std::string(kinds[k]) + std::to_string(i);
            // Notices and start buttons begin hidden, as the scene sets them.
            objects += R"(, { "id": ")" + id + R"(", "name": ")" + id + R"(", "active": )" +
                       (k >= 2 ? "false" : "true") + " }";
            // Each list gets its references in the order of i, so entry i of all four arrays
            // belongs to the same vehicle.
            lists[k] += std::string(i ? ", " : "") + R"({ "ref": ")" + id + R"(" })";
        }
    // QuantidadeVeiculos is the last index, not the number of vehicles: 2 for three of them.
    // truckatt is the index that botaoatt jumps to.
    objects += R"(, { "id": "screen", "name": "Selecao", "components": [ { "type": "SelectionCar",
        "BotaoProximo": { "ref": "next" }, "BotaoAnterior": { "ref": "prev" },
        "Veiculos": [ )" +
               lists[0] + R"( ], "BotoesComprar": [ )" + lists[1] + R"( ],
        "DinheiroInsuficiente": [ )" +
               lists[2] + R"( ], "BotaoComeçar": [ )" + lists[3] + R"( ],
        "ValorCarros": [ 1000, 25000.5, 0 ], "QuantidadeVeiculos": 2, "truckatt": 2,
        "ValorVeiculos": { "ref": "price", "component": "Text" } } ] })";
    return R"({ "objects": [ )" + objects + " ] }";
}

// Loads the selection screen and runs one frame before each test, so the tests begin with the
// first vehicle on display and the screen already set up.
struct SelectionTest : ::testing::Test {
    test::GameFixture game;
    SelectionCar* screen = nullptr;

    void SetUp() override {
        game.loadScene(selectionScene());
        game.frames(1);
        screen = game.world().find("Selecao")->getComponent<SelectionCar>();
    }
    // Goes through the whole object list so that hidden objects are found too. It gives null for
    // an unknown name, which shown() would dereference, so callers must pass names the scene
    // contains.
    GameObject* object(const std::string& name) {
        for (const auto& g : game.world().objects())
            if (g->name == name)
                return g.get();
        return nullptr;
    }
    bool shown(const std::string& name) { return object(name)->activeSelf(); }
    // Calls the operation by its registered name; the tables below can therefore hold it as text.
    void call(const std::string& op) {
        game.engine().registry().find("SelectionCar")->operation(op)->call(*screen, {});
    }
};

TEST_F(SelectionTest, BuyingWithExactlyThePriceAndOneUnitBelow) {
    struct Case {
        const char* why;
        float money;
        bool bought;
        float moneyAfter;
    };
    const Case cases[] = {
        {"exactly the price leaves nothing", 1000, true, 0},
        {"one unit below changes nothing", 999, false, 999},
        {"more than the price", 1500, true, 500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // The scene is loaded once for all three cases, so money, ownership and flag are set back
        // by hand each round.
        DataGame::Result = c.money;
        DataGame::Carro1Float = 0;
        DataGame::Carro1 = false;
        // The refusal in the second case shows this notice, and the third case expects it hidden.
        object("SemDinheiro0")->setActive(false);
        // Operations count vehicles from 1 and the arrays from 0, so this one uses price entry 0,
        // which is 1000: 1500 leaves 500, while 999 is refused and stays whole.
        call("ComprarVeiculo1");
        EXPECT_EQ(DataGame::Result, c.moneyAfter);
        EXPECT_EQ(DataGame::Carro1Float, c.bought ? 1.0f : 0.0f);
        EXPECT_EQ(shown("SemDinheiro0"), !c.bought);
        // A refusal may only show the notice of its own vehicle.
        EXPECT_FALSE(shown("SemDinheiro1"));
        // Flag, store and buttons follow at the next frame step; a flag once set stays.
        game.frames(1);
        EXPECT_EQ(game.prefs().getFloat("Carro1"), c.bought ? 1.0f : 0.0f);
        // The buttons are not checked after a refusal, because the purchase in the first case has
        // already switched them in this same scene.
        if (c.bought) {
            EXPECT_TRUE(DataGame::Carro1);
            EXPECT_FALSE(shown("Comprar0"));
            EXPECT_TRUE(shown("Comecar0"));
        }
    }
}

TEST_F(SelectionTest, APriceOfZeroLetsAPlayerWithNothingBuy) {
    DataGame::Result = 0;
    // Vehicle 3 uses price entry 2, which is 0, so a balance of 0 is enough.
    call("ComprarVeiculo3");
    EXPECT_EQ(DataGame::Carro3Float, 1.0f);
    EXPECT_EQ(DataGame::Result, 0.0f);
}

TEST_F(SelectionTest, StepsShowOneModelThePriceAndTheEndButtons) {
    struct Case {
        const char* op;
        int index;
        std::string price;
        bool prev, next;
    };
    // The cases build on each other: the index goes 0, 1, 2, 1, 0 and then straight to 2 with
    // botaoatt. Prices are written with a decimal comma and no needless zeros, so 25000.5 becomes
    // "25000,5".
    const Case cases[] = {
        {"Proximo", 1, "25000,5", true, true},  {"Proximo", 2, "0", true, false},
        {"Anterior", 1, "25000,5", true, true}, {"Anterior", 0, "1000", false, true},
        {"botaoatt", 2, "0", true, false},
    };
    // The state SetUp leaves: the first vehicle is on display, so there is no way back.
    EXPECT_FALSE(shown("Anterior"));
    EXPECT_EQ(game.world().find("Preco")->getComponent<Text>()->text(), "1000");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.op) + " to " + std::to_string(c.index));
        call(c.op);
        // The operation moves the index; models, price and buttons are checked after the next
        // frame.
        game.frames(1);
        EXPECT_EQ(DataGame::SelectionIndexCar, c.index);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(shown("Modelo" + std::to_string(i)), i == c.index);
            // No vehicle is owned here, so the purchase button simply goes with the model on
            // display.
            EXPECT_EQ(shown("Comprar" + std::to_string(i)), i == c.index);
        }
        EXPECT_EQ(game.world().find("Preco")->getComponent<Text>()->text(), c.price);
        EXPECT_EQ(shown("Anterior"), c.prev);
        EXPECT_EQ(shown("Proximo"), c.next);
    }
}

TEST_F(SelectionTest, AnOwnedVehiclesStartButtonStaysWhileAnotherIsOnDisplay) {
    // Only the number is set, not the flag; the screen works out the buttons from it at the next
    // frame.
    DataGame::Carro1Float = 1.0f; // stored as owned: no purchase needed
    game.frames(1);
    call("Proximo");
    game.frames(1);
    EXPECT_TRUE(shown("Modelo1"));
    // The start button depends on ownership alone, while a purchase button needs its vehicle to be
    // on display and not owned.
    EXPECT_TRUE(shown("Comecar0"));
    EXPECT_FALSE(shown("Comprar0"));
    EXPECT_TRUE(shown("Comprar1"));
    EXPECT_FALSE(shown("Comecar1"));
    // All fifteen keys are written every frame.
    for (int n = 1; n <= 15; ++n)
        EXPECT_TRUE(game.prefs().hasKey("Carro" + std::to_string(n)));
    EXPECT_EQ(game.prefs().getFloat("Carro1"), 1.0f);
}

TEST_F(SelectionTest, AnIndexOffTheArraysSkipsWhatIsNotThere) {
    // The arrays end at entry 2, so no model matches and all three are hidden.
    DataGame::SelectionIndexCar = 7;
    game.frames(1);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(shown("Modelo" + std::to_string(i)));
    // Nothing is checked for the negative index itself; the frame and the call after it only have
    // to run through.
    DataGame::SelectionIndexCar = -3;
    game.frames(1);
    // Vehicle 9 would need price entry 8 of a list of three, so nothing is bought.
    call("ComprarVeiculo9"); // no price for vehicle 9
    EXPECT_EQ(DataGame::Carro9Float, 0.0f);
}

} // namespace
