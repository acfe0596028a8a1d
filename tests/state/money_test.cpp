// The state holder's load-or-seed and the money display, on the real store and pt-BR formatting.
#include <gtest/gtest.h>

#include "platform/ui/text.h"
#include "state/data_game.h"
#include "state/dinheiro.h"
#include "support/fixtures.h"

using namespace tg;

namespace {

// Drives a real engine through the holder and the money display: a test prepares the store or the
// static DataGame fields, steps frames, then compares fields, store and shown text. Values put in
// the store before loadScene are the ones the holder loads into the fields, and from then on the
// display writes Result back and formats it. The fields belong to the class and not to an object,
// so they outlive a scene change, and the fixture clears them at each restart. Expected texts are
// built with kNbsp because the pt-BR format has a no-break space, not a plain one, after R$.
const std::string kNbsp = "\u00A0";

// A holder, then a money display with its text.
std::string holderAndDisplay(int displays = 1, bool withText = true) {
    std::string objects =
        R"({ "id": "data", "name": "DataGame", "tag": "DATA", "components": [ { "type": "DataGame" } ] })";
    // Each display is one object called money0, money1 and so on, with its Text beside it, so
    // MoneyUI refers back to the display's own object.
    for (int i = 0; i < displays; ++i) {
        std::string id = "money" + std::to_string(i);
        objects += R"(, { "id": ")" + id + R"(", "name": ")" + id +
                   R"(", "components": [ { "type": "Text" }, { "type": "Dinheiro")";
        if (withText)
            objects += R"(, "MoneyUI": { "ref": ")" + id + R"(" })";
        objects += " } ] }";
    }
    return R"({ "objects": [ )" + objects + " ] }";
}

struct MoneyTest : ::testing::Test {
    test::GameFixture game;
    // The display must be in the loaded scene, since the lookup result is used directly.
    std::string shown(int display = 0) {
        return game.world().find("money" + std::to_string(display))->getComponent<Text>()->text();
    }
    // Holds the key for exactly one frame. No frame runs after the release, so a caller steps once
    // more before it looks at the stored or shown money.
    void tap(const std::string& key) {
        game.world().input().pressKey(key);
        game.frames(1);
        game.world().input().releaseKey(key);
    }
};

TEST_F(MoneyTest, FirstLaunchSeedsAll27KeysWithZero) {
    game.loadScene(holderAndDisplay());
    game.frames(1);
    game.prefs().flush();
    auto entries = game.prefs().entries();
    EXPECT_EQ(entries.size(), 27u);
    // Both number members are checked for each entry, so the one that the entry's type does not
    // use must be zero too. Two keys are ints and the other 25 floats.
    for (const auto& e : entries) {
        SCOPED_TRACE(e.key);
        bool isInt = e.key == "roda7" || e.key == "SomObject";
        EXPECT_EQ(e.type, isInt ? Prefs::Type::Int : Prefs::Type::Float);
        EXPECT_EQ(e.i, 0);
        EXPECT_EQ(e.f, 0.0f);
    }
    EXPECT_EQ(DataGame::Result, 0.0f);
    EXPECT_EQ(shown(), "R$" + kNbsp + "0");
}

TEST_F(MoneyTest, StoredValuesAreLoadedNotOverwritten) {
    game.prefs().setFloat("Dinheiro", 12345.0f);
    game.prefs().setFloat("Suspension", 0.5f);
    game.prefs().setInt("roda7", 4);
    game.prefs().setFloat("Carro7", 1.0f);
    game.prefs().setFloat("Carro8", 2.0f);
    game.prefs().setFloat("Carro9", 0.999f);
    game.loadScene(holderAndDisplay());
    // The second frame gives the display time to write, so a zero stored over the loaded 12345
    // would be caught below.
    game.frames(2);
    EXPECT_EQ(DataGame::Result, 12345.0f);
    EXPECT_EQ(game.prefs().getFloat("Dinheiro"), 12345.0f);
    EXPECT_EQ(DataGame::SuspensionRear, 0.5f);
    EXPECT_EQ(DataGame::SuspensionFront, 0.5f);
    EXPECT_EQ(DataGame::RodasIndex, 4);
    // Only exactly 1.0 means owned.
    EXPECT_EQ(DataGame::Carro7Float, 1.0f);
    EXPECT_EQ(DataGame::Carro8Float, 2.0f);
    EXPECT_EQ(DataGame::Carro9Float, 0.999f);
    EXPECT_EQ(shown(), "R$" + kNbsp + "12.345");
}

// Gives each key a different number, so two keys wired to each other's fields fail here, which
// equal values would hide.
TEST_F(MoneyTest, EveryStoredKeyLandsInItsOwnField) {
    // Exactly one of the two pointers is set, and a non-null i marks the key as an int both when
    // storing and when comparing.
    struct Key {
        const char* key;
        float* f; // the field a float key loads into
        int* i;   // or an int key's
    };
    const Key keys[] = {
        {"Suspension", &DataGame::SuspensionRear, nullptr},
        {"roda7", nullptr, &DataGame::RodasIndex},
        {"SomObject", nullptr, &DataGame::IndexCaixas},
        {"Dinheiro", &DataGame::Result, nullptr},
        {"Carro1", &DataGame::Carro1Float, nullptr},
        {"Carro2", &DataGame::Carro2Float, nullptr},
        {"Carro3", &DataGame::Carro3Float, nullptr},
        {"Carro4", &DataGame::Carro4Float, nullptr},
        {"Carro5", &DataGame::Carro5Float, nullptr},
        {"Carro6", &DataGame::Carro6Float, nullptr},
        {"Carro7", &DataGame::Carro7Float, nullptr},
        {"Carro8", &DataGame::Carro8Float, nullptr},
        {"Carro9", &DataGame::Carro9Float, nullptr},
        {"Carro10", &DataGame::Carro10Float, nullptr},
        {"Carro11", &DataGame::Carro11Float, nullptr},
        {"Carro12", &DataGame::Carro12Float, nullptr},
        {"Carro13", &DataGame::Carro13Float, nullptr},
        {"Carro14", &DataGame::Carro14Float, nullptr},
        {"Carro15", &DataGame::Carro15Float, nullptr},
        {"SuspFixa", &DataGame::FixaFloat, nullptr},
        {"SuspMedia", &DataGame::MediaFloat, nullptr},
        {"SuspBaixa", &DataGame::BaixaFloat, nullptr},
        {"SuspOriginal", &DataGame::OriginalFloat, nullptr},
        {"UsarFixa", &DataGame::UsarFixaFloat, nullptr},
        {"UsarMedia", &DataGame::UsarMediaFloat, nullptr},
        {"UsarBaixa", &DataGame::UsarBaixaFloat, nullptr},
        {"UsarOriginal", &DataGame::UsarOriginalFloat, nullptr},
    };
    // A value of its own for each key: 101, 102, ...
    const auto valueOf = [](size_t n) { return static_cast<int>(101 + n); };
    // Suspension at n = 0 gets 101, roda7 gets 102, and UsarOriginal at n = 26 gets 127. Whole
    // numbers this small are exact as floats, so plain equality works.
    for (size_t n = 0; n < std::size(keys); ++n) {
        if (keys[n].i)
            game.prefs().setInt(keys[n].key, valueOf(n));
        else
            game.prefs().setFloat(keys[n].key, static_cast<float>(valueOf(n)));
    }
    game.loadScene(holderAndDisplay());
    game.frames(1);
    for (size_t n = 0; n < std::size(keys); ++n) {
        SCOPED_TRACE(keys[n].key);
        if (keys[n].i)
            EXPECT_EQ(*keys[n].i, valueOf(n));
        else
            EXPECT_EQ(*keys[n].f, static_cast<float>(valueOf(n)));
    }
    EXPECT_EQ(DataGame::SuspensionFront, DataGame::SuspensionRear) << "one key for both";
    // The table has 27 rows. A key that the load seeds but the table lacks would make the store
    // larger than that.
    EXPECT_EQ(game.prefs().entries().size(), std::size(keys)) << "every key the game keeps";
}

// If the display wrote its starting zero before the holder had loaded, the stored 500 would be
// lost.
TEST_F(MoneyTest, TheLoadComesBeforeTheFirstWriteWhateverTheSceneOrder) {
    game.prefs().setFloat("Dinheiro", 500.0f);
    // The display comes first in the file, the holder after it.
    game.loadScene(R"({ "objects": [
        { "id": "money0", "components": [ { "type": "Text" }, { "type": "Dinheiro", "MoneyUI": { "ref": "money0" } } ] },
        { "id": "data", "tag": "DATA", "components": [ { "type": "DataGame" } ] } ] })");
    game.frames(1);
    EXPECT_EQ(game.prefs().getFloat("Dinheiro"), 500.0f);
    EXPECT_EQ(shown(), "R$" + kNbsp + "500");
}

TEST_F(MoneyTest, MoneyOperationsAndKeys) {
    // A case sets the money to start, calls the operations in order, then presses all its keys
    // before one frame.
    struct Case {
        const char* why;
        float start;
        std::vector<std::string> operations;
        std::vector<std::string> keysInOneFrame;
        float expected;
        int held = 1; // frames the keys stay down
    };
    // Amounts come from what the operations do, not from their names: ANUNCIO50 adds 30. Two
    // DINHEIROPOW calls add 500000 each, the ten trips add up to 81000, and e with t gives 10000 -
    // 10 = 9990.
    const Case cases[] = {
        {"the advert reward is thirty", 0, {"ANUNCIO50"}, {}, 30},
        {"bonus twice", 0, {"DINHEIROPOW", "DINHEIROPOW"}, {}, 1000000},
        {"toll takes money below zero", 50, {"PEDAGIO100"}, {}, -50},
        {"trip rewards",
         0,
         {"VIAGEM4100", "VIAGEM6700", "VIAGEM8200", "VIAGEM9800", "VIAGEM9300", "VIAGEM7400",
          "VIAGEM6200", "VIAGEM7800", "VIAGEM11000", "VIAGEM10500"},
         {},
         81000},
        {"Christmas", 1, {"RECOMPENSANATAL"}, {}, 20001},
        {"e and t in one frame", 0, {}, {"e", "t"}, 9990},
        {"t held over three frames takes 10 once", 100, {}, {"t"}, 90, 3},
    };
    game.loadScene(holderAndDisplay());
    game.frames(1);
    GameObject* display = game.world().find("money0");
    const TypeInfo* type = game.engine().registry().find("Dinheiro");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // All cases share one scene and one store, so the money left by the previous case is
        // replaced here.
        DataGame::Result = c.start;
        for (const auto& op : c.operations)
            type->operation(op)->call(*display->getComponent<Dinheiro>(), {});
        // Taken after the operations and before the keys, this is what the first frame is expected
        // to store when keys are pressed.
        const float before = DataGame::Result;
        for (const auto& k : c.keysInOneFrame)
            game.world().input().pressKey(k);
        game.frames(1);
        // The display stores before it reads the keys: their change lands a frame later.
        EXPECT_EQ(game.prefs().getFloat("Dinheiro"),
                  c.keysInOneFrame.empty() ? c.expected : before);
        // With held = 1 this runs no frame. With held = 3 it runs two more, and t must still take
        // 10 only once: 100 becomes 90, not 70.
        game.frames(c.held - 1);
        for (const auto& k : c.keysInOneFrame)
            game.world().input().releaseKey(k);
        // Stores the change made by the keys, and lets a frame pass with them up so that the next
        // case's press counts as new.
        game.frames(1);
        EXPECT_EQ(DataGame::Result, c.expected);
        EXPECT_EQ(game.prefs().getFloat("Dinheiro"), c.expected);
    }
}

TEST_F(MoneyTest, NegativeAndFractionalMoneyIsShownWholeAndStoredExact) {
    game.loadScene(holderAndDisplay());
    game.frames(1);
    DataGame::Result = -50;
    game.frames(1);
    EXPECT_EQ(shown(), "-R$" + kNbsp + "50");
    // The text rounds 1234.6 to 1.235, where the dot groups thousands, while the store keeps the
    // fraction.
    DataGame::Result = 1234.6f;
    game.frames(1);
    EXPECT_EQ(shown(), "R$" + kNbsp + "1.235");
    EXPECT_EQ(game.prefs().getFloat("Dinheiro"), 1234.6f);
    // No scene is loaded after the restart, so nothing has written the money again before it is
    // read.
    game.restart();
    EXPECT_EQ(game.prefs().getFloat("Dinheiro"), 1234.6f)
        << "read back from the file by the next run";
}

TEST_F(MoneyTest, TwoDisplaysApplyEachKeyOncePerDisplay) {
    game.loadScene(holderAndDisplay(2));
    game.frames(1);
    tap("e");
    // Both displays answered the same press with 10000 each. This frame lets both texts show the
    // common total.
    game.frames(1);
    EXPECT_EQ(DataGame::Result, 20000);
    EXPECT_EQ(shown(0), "R$" + kNbsp + "20.000");
    EXPECT_EQ(shown(1), "R$" + kNbsp + "20.000");
}

// The scene has no holder either, so nothing seeds the store and a Dinheiro key could only come
// from the display. An applied e would turn 7 into 10007.
TEST_F(MoneyTest, WithoutItsTextTheDisplayNeitherStoresNorAppliesKeys) {
    game.loadScene(
        R"({ "objects": [ { "id": "money0", "components": [ { "type": "Dinheiro" } ] } ] })");
    DataGame::Result = 7;
    tap("e");
    game.frames(1);
    EXPECT_EQ(DataGame::Result, 7);
    EXPECT_FALSE(game.prefs().hasKey("Dinheiro"));
}

TEST_F(MoneyTest, ASecondHolderLeavesOneAndTheFieldsStay) {
    game.loadScene(holderAndDisplay());
    game.frames(1);
    // This field has no key in the store, so a second load leaves it at 6, while RodasIndex is
    // read again from roda7.
    DataGame::SelectionIndexCar = 6;
    DataGame::RodasIndex = 3; // chosen in play, never stored
    game.loadScene(holderAndDisplay());
    game.frames(1);
    EXPECT_EQ(game.world().findGameObjectsWithTag("DATA").size(), 1u);
    EXPECT_EQ(DataGame::SelectionIndexCar, 6);
    EXPECT_EQ(DataGame::RodasIndex, 0) << "the new holder reloaded the seeded wheel set";
    game.loadScene(R"({ "objects": [] })");
    EXPECT_EQ(game.world().findGameObjectsWithTag("DATA").size(), 1u) << "the holder is persistent";
}

TEST_F(MoneyTest, MoneySurvivesARestartAndTheWheelSetDoesNot) {
    game.loadScene(holderAndDisplay());
    game.frames(1);
    tap("e");
    DataGame::RodasIndex = 5;
    // Writes the 10000 earned by the tap. The wheel set has no such write, so roda7 keeps its
    // seeded 0 and the 5 is lost.
    game.frames(1);
    game.restart();
    EXPECT_EQ(DataGame::Result, 0) << "a new run starts from zero until the holder loads";
    game.loadScene(holderAndDisplay());
    game.frames(1);
    EXPECT_EQ(DataGame::Result, 10000);
    EXPECT_EQ(DataGame::RodasIndex, 0);
}

} // namespace
