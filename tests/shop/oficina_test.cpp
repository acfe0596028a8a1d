// The workshop: every family's steps and last-alternative refusal, the notice's timing,
// stored choices, and a truck without a record.
#include <gtest/gtest.h>

#include "shop/oficina.h"
#include "support/fixtures.h"

using namespace tg;

namespace {

// Steps each accessory family of the workshop through its registered operations and checks which
// alternatives are active, which index and preference are left, and what was logged. The rows of
// kFamilies tie a list on the truck record to its preference key, its index member and its two
// operations, so one loop body serves them all. workshopScene builds the matching scene, and the
// fixture's helpers read the result back from the world. A scene has to be loaded and given one
// frame before an operation is called.
struct FamilyNames {
    const char* list; // on the truck record
    const char* key;  // key field on the record
    // A pointer to member, so that index() can read a different counter of the same Oficina for
    // each row.
    int Oficina::*index;
    const char* next;
    const char* previous;
};
const FamilyNames kFamilies[] = {
    {"Buzinas", "Buzina", &Oficina::BuzinaAtual, "PassarBuzina", "VoltarBuzina"},
    {"Foguinhos", "Foguinho", &Oficina::FoguinhoAtual, "PassarFoguinho", "VoltarFoguinho"},
    {"Lanternas", "Lanterna", &Oficina::LanternaAtual, "PassarLanterna", "VoltarLanterna"},
    {"Proteções", "Proteção", &Oficina::ProtecaoAtual, "Passarproteçao", "Voltarprotecao"},
    {"Tanques", "Tanque", &Oficina::TanqueAtual, "Passartanque", "VoltarTanque"},
    {"Capas", "Capa", &Oficina::CapaAtual, "PassarCapa", "VoltarCapa"},
    {"Filtros", "Filtro", &Oficina::FiltroAtual, "PassarFiltro", "VoltarFiltro"},
    {"Antenas", "Antena", &Oficina::AntenaAtual, "PassarAntena", "VoltarAntena"},
};

// Every family gets `count` alternatives named <list><i>, all switched on by the scene.
std::string workshopScene(int count, bool aviso, bool withRecord = true) {
    // The notice starts inactive, so notice() turns true only once a refusal has switched it on.
    std::string objects = R"({ "id": "limite", "name": "Limite", "active": false })";
    std::string record = R"({ "type": "Caminhão", "NomeCaminhão": "Scania")";
    for (const auto& f : kFamilies) {
        std::string list;
        for (int i = 0; i < count; ++i) {
            // The id doubles as the name, for example "Buzinas1"; shown() cuts the list name off
            // again and reads the number behind it.
            std::string id = std::string(f.list) + std::to_string(i);
            objects += R"(, { "id": ")" + id + R"(", "name": ")" + id + R"(", "parent": "truck" })";
            list += std::string(i ? ", " : "") + R"({ "ref": ")" + id + R"(" })";
        }
        // The key field holds "Scania" plus the field's own name, for example "ScaniaBuzina", and
        // the tests look up the stored choice under exactly that text.
        record += std::string(", \"") + f.list + "\": [ " + list + " ], \"" + f.key +
                  "\": \"Scania" + f.key + "\"";
    }
    record += " }";
    // Without the record the truck's component list is empty, but the alternatives are still
    // created as its children.
    objects = R"({ "id": "truck", "name": "Truck", "components": [ )" +
              (withRecord ? record : std::string()) + " ] }, " + objects;
    objects += R"(, { "id": "oficina", "name": "Oficina", "components": [ { "type": "Oficina",
        "Limite": { "ref": "limite" }, "AparecerAviso": )" +
               std::string(aviso ? "true" : "false") + " } ] }";
    return R"({ "objects": [ )" + objects + " ] }";
}

struct OficinaTest : ::testing::Test {
    test::GameFixture game;
    Oficina* oficina() { return game.world().find("Oficina")->getComponent<Oficina>(); }
    // Goes through the registry because the operations are kept as text in kFamilies, with their
    // uneven spelling.
    void call(const std::string& op) {
        game.engine().registry().find("Oficina")->operation(op)->call(*oficina(), {});
    }
    int index(const FamilyNames& f) { return oficina()->*(f.index); }
    // Collects the numbers in the order of the world's object list, which the expected vectors
    // rely on. No list name is the beginning of another, so families do not mix.
    std::vector<int> shown(const FamilyNames& f) {
        std::vector<int> on;
        for (const auto& g : game.world().objects())
            if (g->name.rfind(f.list, 0) == 0 && g->activeSelf())
                on.push_back(std::stoi(g->name.substr(std::string(f.list).size())));
        return on;
    }
    // Searches the full object list, so the notice is found while it is inactive too.
    bool notice() {
        for (const auto& g : game.world().objects())
            if (g->name == "Limite")
                return g->activeSelf();
        return false;
    }
    // Counts over the whole log, so callers compare with a count taken just before the step.
    int maximoLines() {
        int n = 0;
        for (const auto& l : game.world().log().lines())
            n += l.text == "Maximo";
        return n;
    }
};

TEST_F(OficinaTest, EveryFamilyStepsToItsLastAlternativeAndRefusesThere) {
    game.loadScene(workshopScene(3, false));
    game.frames(1);
    for (const auto& f : kFamilies) {
        SCOPED_TRACE(f.list);
        const std::string key = std::string("Scania") + f.key;
        // No stored choice: alternative 0.
        EXPECT_EQ(shown(f), std::vector<int>{0});
        // hasKey below tells a stored 0 from a key that was never written.
        call(f.previous); // at 0: nothing changes, 0 is stored
        EXPECT_EQ(game.prefs().getInt(key), 0);
        EXPECT_TRUE(game.prefs().hasKey(key));
        // Two steps lead from 0 over 1 to 2, the last of the three alternatives.
        call(f.next);
        call(f.next);
        EXPECT_EQ(index(f), 2);
        EXPECT_EQ(shown(f), std::vector<int>{2});
        // Families handled earlier in the loop have logged their own refusals, so only the
        // difference of one counts.
        int before = maximoLines();
        call(f.next);
        EXPECT_EQ(maximoLines(), before + 1);
        EXPECT_EQ(index(f), 2);
        EXPECT_EQ(game.prefs().getInt(key), 2);
        // The scene sets AparecerAviso to false, so a refusal only logs and the notice stays off.
        EXPECT_FALSE(notice());
        call(f.previous);
        EXPECT_EQ(shown(f), std::vector<int>{1});
        EXPECT_EQ(game.prefs().getInt(key), 1);
    }
}

TEST_F(OficinaTest, ShortListsRefuseAtOnce) {
    // With one alternative, 0 is already the last; with none, the index must still stay at 0 and
    // nothing can be shown.
    for (int count : {1, 0}) {
        SCOPED_TRACE(count);
        game.loadScene(workshopScene(count, false));
        game.frames(1);
        for (const auto& f : kFamilies) {
            int before = maximoLines();
            call(f.next);
            EXPECT_EQ(maximoLines(), before + 1);
            call(f.previous);
            EXPECT_EQ(index(f), 0);
            EXPECT_EQ(game.prefs().getInt(std::string("Scania") + f.key), 0);
            EXPECT_EQ(shown(f), count ? std::vector<int>{0} : std::vector<int>{});
        }
    }
}

TEST_F(OficinaTest, TheNoticeGoesOffThreeSecondsAfterTheFirstOfTwoRefusals) {
    game.loadScene(workshopScene(1, true));
    game.frames(1);
    call("PassarBuzina");
    EXPECT_TRUE(notice());
    // With AparecerAviso set, a refusal shows the notice in place of the "Maximo" line.
    EXPECT_EQ(maximoLines(), 0);
    // The second refusal comes at 2 s, from another family but on the same notice. It does not
    // extend the time: at 2.95 s the notice is still on, at 3.05 s it is off.
    game.run(2.0);
    call("PassarAntena");
    EXPECT_TRUE(notice());
    game.run(0.95);
    EXPECT_TRUE(notice());
    game.run(0.1); // the first routine's three seconds are over
    EXPECT_FALSE(notice());
    // Runs to about 5.05 s, past the end of the second routine at 5 s.
    game.run(2.0); // the second one switches off what is already off
    EXPECT_FALSE(notice());
}

TEST_F(OficinaTest, StoredChoicesComeBackAndOneOffTheListFallsBackToTheFirst) {
    // The choices are stored before the scene loads, because the workshop applies them when it
    // starts.
    game.prefs().setInt("ScaniaBuzina", 2);
    game.prefs().setInt("ScaniaTanque", 7); // the list has three
    game.prefs().setInt("ScaniaCapa", -1);
    game.loadScene(workshopScene(3, false));
    game.frames(1);
    // Rows 0, 4 and 5 of kFamilies are Buzinas, Tanques and Capas.
    EXPECT_EQ(shown(kFamilies[0]), std::vector<int>{2});
    EXPECT_EQ(shown(kFamilies[4]), std::vector<int>{0});
    EXPECT_EQ(shown(kFamilies[5]), std::vector<int>{0});
    // Nothing is stored until the player steps.
    EXPECT_EQ(game.prefs().getInt("ScaniaTanque"), 7);
    // The step counts from the fallback 0, not from the stored 7, so 1 is stored.
    call("Passartanque");
    EXPECT_EQ(game.prefs().getInt("ScaniaTanque"), 1);
}

TEST_F(OficinaTest, WithoutATruckRecordNothingIsDoneOrStored) {
    // AparecerAviso is on here, so that a refusal, if one happened, would show in notice().
    game.loadScene(workshopScene(3, true, false));
    game.frames(1);
    for (const auto& f : kFamilies) {
        call(f.next);
        call(f.previous);
        // All three alternatives stay as the scene made them, since no choice is applied without a
        // record.
        EXPECT_EQ(shown(f), (std::vector<int>{0, 1, 2}));
    }
    EXPECT_FALSE(notice());
    EXPECT_EQ(maximoLines(), 0);
    EXPECT_FALSE(game.prefs().hasKey("ScaniaBuzina"));
}

} // namespace
