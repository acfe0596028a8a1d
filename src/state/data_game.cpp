// Loads the game state from the store, or seeds the store where a key is missing.
#include "state/data_game.h"

#include <string>

#include "platform/core/registry.h"
#include "platform/prefs/prefs.h"

using namespace tg;

// Holds the game state in class-wide variables and fills them from the preference store. Awake
// settles which holder object lives on after a scene change; Start then loads the keys that exist
// and writes the current value for those that do not. The state is static, so destroying a holder
// loses no values.
float& DataGame::carroFloat(int n) {
    static float* const all[15] = {&Carro1Float,  &Carro2Float,  &Carro3Float,  &Carro4Float,
                                   &Carro5Float,  &Carro6Float,  &Carro7Float,  &Carro8Float,
                                   &Carro9Float,  &Carro10Float, &Carro11Float, &Carro12Float,
                                   &Carro13Float, &Carro14Float, &Carro15Float};
    // n must lie in 1..15: 1 picks slot 0 and 15 picks slot 14.
    return *all[n - 1];
}

bool& DataGame::carro(int n) {
    static bool* const all[15] = {&Carro1,  &Carro2,  &Carro3,  &Carro4,  &Carro5,
                                  &Carro6,  &Carro7,  &Carro8,  &Carro9,  &Carro10,
                                  &Carro11, &Carro12, &Carro13, &Carro14, &Carro15};
    return *all[n - 1];
}

// Touches the variables only. The store keeps its keys, so a later Start loads the saved values
// back.
void DataGame::resetState() {
    SuspensionRear = SuspensionFront = Result = 0;
    RodasIndex = IndexCaixas = SelectionIndexCar = 0;
    for (int n = 1; n <= 15; ++n) {
        carro(n) = false;
        carroFloat(n) = 0;
    }
    Fixa = Media = Baixa = Original = false;
    FixaFloat = MediaFloat = BaixaFloat = OriginalFloat = 0;
    UsarFixa = UsarMedia = UsarBaixa = UsarOriginal = false;
    UsarFixaFloat = UsarMediaFloat = UsarBaixaFloat = UsarOriginalFloat = 0;
}

void DataGame::Awake() {
    Datas.clear();
    for (GameObject* g : world().findGameObjectsWithTag("DATA"))
        Datas.emplace_back(g);
    // The oldest holder goes, so the one that arrived with this scene stays and reloads.
    if (Datas.size() >= 2)
        world().destroy(Datas.front().get());
    // Surviving scene loads is what lets a second tagged holder turn up in the search above.
    world().dontDestroyOnLoad(gameObject());
}

namespace {

// A present key overwrites the field; a missing one is created from it, which on a fresh program
// start means 0.
void loadOrSeed(Prefs& p, const std::string& key, float& field) {
    if (p.hasKey(key))
        field = p.getFloat(key);
    else
        p.setFloat(key, field);
}

// Chosen by the field's type, so RodasIndex and IndexCaixas go through the int calls of the store.
void loadOrSeed(Prefs& p, const std::string& key, int& field) {
    if (p.hasKey(key))
        field = p.getInt(key);
    else
        p.setInt(key, field);
}

} // namespace

void DataGame::Start() {
    Prefs* store = world().service<Prefs>();
    if (!store)
        return;
    Prefs& p = *store;

    // One key serves both ends: a stored 0.3 sets rear and front alike to 0.3.
    if (p.hasKey("Suspension")) {
        SuspensionRear = SuspensionFront = p.getFloat("Suspension");
    } else {
        // Two writes to one key: the front value is the one left.
        p.setFloat("Suspension", SuspensionRear);
        p.setFloat("Suspension", SuspensionFront);
    }
    loadOrSeed(p, "roda7", RodasIndex);
    loadOrSeed(p, "SomObject", IndexCaixas);
    loadOrSeed(p, "Dinheiro", Result);
    // Builds the keys Carro1 to Carro15. Only the floats are loaded; the bools of the same number
    // stay as they are.
    for (int n = 1; n <= 15; ++n)
        loadOrSeed(p, "Carro" + std::to_string(n), carroFloat(n));
    loadOrSeed(p, "SuspFixa", FixaFloat);
    loadOrSeed(p, "SuspMedia", MediaFloat);
    loadOrSeed(p, "SuspBaixa", BaixaFloat);
    loadOrSeed(p, "SuspOriginal", OriginalFloat);
    loadOrSeed(p, "UsarFixa", UsarFixaFloat);
    loadOrSeed(p, "UsarBaixa", UsarBaixaFloat);
    loadOrSeed(p, "UsarMedia", UsarMediaFloat);
    loadOrSeed(p, "UsarOriginal", UsarOriginalFloat);
}

void DataGame::registerType(Registry& r) {
    r.behaviour<DataGame>("DataGame").field("Datas", &DataGame::Datas);
}
