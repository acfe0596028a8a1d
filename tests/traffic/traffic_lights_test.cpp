// Light groups take turns with one green and a pay window; standalone lights alternate with an
// offset.
#include <gtest/gtest.h>

#include <memory>

#include "platform/physics/collider.h"
#include "platform/render/light.h"
#include "support/fixtures.h"
#include "traffic/traffic_lights.h"

using namespace tg;

namespace {

// Builds scenes as JSON, steps the engine one sixtieth of a second at a time and turns what it
// sees into lists of timed changes, which are then compared with expected lists. The fixture loads
// a scene into a fresh engine and samples a light group after each frame; standalone lights are
// sampled in their own test. Expected times count from the start of that engine, so a scene must
// go through load() before it is timed.
constexpr float kFrame = 1.0f / 60.0f;

// A group of `n` lights, each with a green and a red lamp object and a lane barrier.
std::string groupScene(int n, float time) {
    Json objects = Json::array();
    Json lights = Json::array();
    for (int i = 0; i < n; ++i) {
        // Light i is made of the verde, vermelho and barreira objects ending in i. greenLight()
        // builds the same names again, so both places must change together.
        std::string k = std::to_string(i);
        objects.push_back({{"id", "verde" + k}});
        objects.push_back({{"id", "vermelho" + k}});
        objects.push_back(
            {{"id", "barreira" + k},
             {"components", Json::array({{{"type", "BoxCollider"}, {"size", {4, 2, 1}}}})}});
        lights.push_back({{"collider", {{"ref", "barreira" + k}, {"component", "BoxCollider"}}},
                          {"green", {{"ref", "verde" + k}}},
                          {"red", {{"ref", "vermelho" + k}}}});
    }
    objects.push_back(
        {{"id", "grupo"},
         {"components",
          Json::array({{{"type", "TrafficLights"}, {"trafficLights", lights}, {"time", time}}})}});
    return Json{{"objects", objects}}.dump();
}

// What changed and when, sampled after every frame.
struct Change {
    double at;
    int value;
};

struct TrafficLightsTest : ::testing::Test {
    std::unique_ptr<test::GameFixture> game = std::make_unique<test::GameFixture>();

    // A fresh engine on a fresh store with that scene.
    void load(const std::string& scene) {
        // Dropped before the next one is made, because assigning alone would build the new engine
        // while the old one still lived. Pointers taken from the old world are dead from here on.
        game.reset();
        game = std::make_unique<test::GameFixture>();
        game->loadScene(scene);
    }
    // Switched-off objects too, which searches do not see.
    GameObject* obj(const std::string& name) {
        // The scene builders here write an id and no name, while this compares names, so the
        // lookup counts on the id serving as name.
        for (auto& g : game->world().objects())
            if (g->name == name)
                return g.get();
        return nullptr;
    }
    double now() { return game->world().time().time; }

    // The light shown green; checks on the way that the others are red with their barrier on.
    int greenLight(int n) {
        int green = -1;
        for (int i = 0; i < n; ++i) {
            std::string k = std::to_string(i);
            bool isGreen = obj("verde" + k)->activeSelf();
            EXPECT_NE(isGreen, obj("vermelho" + k)->activeSelf()) << "light " << i;
            auto* box = obj("barreira" + k)->getComponent<BoxCollider>();
            EXPECT_NE(isGreen, box->enabled()) << "barrier of light " << i;
            if (isGreen) {
                EXPECT_EQ(green, -1) << "two greens";
                green = i;
            }
        }
        return green;
    }

    // Runs `seconds` and lists when the green light and the pay window changed.
    void watch(int n, double seconds, std::vector<Change>& greens, std::vector<Change>& pay) {
        auto* group = obj("grupo")->getComponent<TrafficLights>();
        // Neither value can be sampled, as -1 already means no green and canPay is 0 or 1, so the
        // first frame is recorded as a change.
        int lastGreen = -2, lastPay = -1;
        while (now() + 1e-9 < seconds) {
            // Read before the step, so that what the first frame does is listed at 0 and not one
            // frame later.
            double at = now();
            game->frames(1, kFrame);
            int g = n > 0 ? greenLight(n) : group->greenIndex();
            if (g != lastGreen)
                greens.push_back({at, g});
            if (int(group->canPay) != lastPay)
                pay.push_back({at, int(group->canPay)});
            lastGreen = g;
            lastPay = group->canPay;
        }
    }
};

// `at` is the game time of the frame in which the change happened.
void expectChanges(const std::vector<Change>& got, const std::vector<Change>& want,
                   const char* what) {
    // Leaves this helper when the counts differ, since the loop reads got by the indexes of want.
    // The caller still goes on to its next comparison.
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].value, want[i].value) << what << " #" << i;
        // Half a frame is about 0.0083 s, so rounding of the clock passes while a change one frame
        // early or late fails.
        EXPECT_NEAR(got[i].at, want[i].at, kFrame / 2) << what << " #" << i;
    }
}

} // namespace

TEST_F(TrafficLightsTest, GroupTakesTurnsWithAPayWindow) {
    const double f = kFrame;
    struct Case {
        const char* why;
        int lights;
        float time;
        double seconds;
        std::vector<Change> greens; // which light turned green, when
        std::vector<Change> pay;    // canPay's value, when it changed
    };
    // In the third case the phase of 1 s is shorter than the 2 s for which pay stays shut. Pay
    // opens at 2, the phase ends a frame later at 2 + f, pay opens again at 2 + f + 2 = 4 + f, and
    // that phase ends at 4 + 2f. The run stops at 4.5, before the opening due at 6 + 2f.
    const Case cases[] = {
        {"three lights of 10 s: in order, wrapping; pay false 2 s then true 8 s",
         3,
         10,
         35,
         {{0, 0}, {10, 1}, {20, 2}, {30, 0}},
         {{0, 0}, {2, 1}, {10, 0}, {12, 1}, {20, 0}, {22, 1}, {30, 0}, {32, 1}}},
        {"one light stays green; the pay window still comes and goes",
         1,
         4,
         9,
         {{0, 0}},
         {{0, 0}, {2, 1}, {4, 0}, {6, 1}, {8, 0}}},
        {"a phase below 2 s lasts 2 s and a frame; pay is open for that one frame",
         2,
         1,
         4.5,
         {{0, 0}, {2 + f, 1}, {4 + 2 * f, 0}},
         {{0, 0}, {2, 1}, {2 + f, 0}, {4 + f, 1}, {4 + 2 * f, 0}}},
        {"an empty group keeps its index at 0",
         0,
         3,
         7,
         {{0, 0}},
         {{0, 0}, {2, 1}, {3, 0}, {5, 1}, {6, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        load(groupScene(c.lights, c.time));
        std::vector<Change> greens, pay;
        watch(c.lights, c.seconds, greens, pay);
        expectChanges(greens, c.greens, "green");
        expectChanges(pay, c.pay, "canPay");
    }
}

TEST_F(TrafficLightsTest, OpenMakesOneGreenAndTheRestRed) {
    load(groupScene(3, 10));
    game->frames(1);
    // Checked with no frame in between, so lamps and barriers have to change within the call
    // itself.
    obj("grupo")->getComponent<TrafficLights>()->Open(2);
    EXPECT_EQ(greenLight(3), 2);
    // No light of that index: every light red, every barrier on.
    obj("grupo")->getComponent<TrafficLights>()->Open(7);
    EXPECT_EQ(greenLight(3), -1);
}

namespace {

// The references name Light components, so a lamp is read from its component's enabled flag and
// not from its object as in a group. Times are whole seconds.
std::string standaloneScene(bool aberto, int inicial, int aberto_s, int fechado_s) {
    Json light = {{"type", "Light"}, {"lightType", "Point"}};
    Json doc = {
        {"objects",
         Json::array(
             {{{"id", "verde"}, {"components", Json::array({light})}},
              {{"id", "vermelho"}, {"components", Json::array({light})}},
              {{"id", "semaforo"},
               {"components",
                Json::array({{{"type", "Semaforos"},
                              {"Aberto", aberto},
                              {"TempoInicial", inicial},
                              {"TempoAberto", aberto_s},
                              {"TempoFechado", fechado_s},
                              {"Verde", {{"ref", "verde"}, {"component", "Light"}}},
                              {"Vermelho", {{"ref", "vermelho"}, {"component", "Light"}}}}})}}})}};
    return doc.dump();
}

} // namespace

TEST_F(TrafficLightsTest, StandaloneLightAlternatesAfterAShortenedFirstPhase) {
    const double f = kFrame;
    struct Case {
        const char* why;
        bool aberto;
        int inicial, open, closed;
        double seconds;
        std::vector<Change> opened; // Aberto's value, when it changed
    };
    // The offset comes off the first phase alone: 10 - 3 = 7, then 7 + 8 = 15, 15 + 10 = 25 and 25
    // + 8 = 33. In the last case 5 - 9 is below zero, so the phase ends after one frame, at f, and
    // the next changes fall at 3 + f and 3 + f + 5 = 8 + f.
    const Case cases[] = {
        {"open first, offset 3: open 7, closed 8, open 10, closed 8",
         true,
         3,
         10,
         8,
         34,
         {{0, 1}, {7, 0}, {15, 1}, {25, 0}, {33, 1}}},
        {"closed first, no offset: whole phases from the start",
         false,
         0,
         4,
         6,
         17,
         {{0, 0}, {6, 1}, {10, 0}, {16, 1}}},
        {"an offset past the first phase ends it at the next frame; later phases are whole",
         true,
         9,
         5,
         3,
         9,
         {{0, 1}, {f, 0}, {3 + f, 1}, {8 + f, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        load(standaloneScene(c.aberto, c.inicial, c.open, c.closed));
        auto* s = obj("semaforo")->getComponent<Semaforos>();
        auto* verde = obj("verde")->getComponent<Light>();
        auto* vermelho = obj("vermelho")->getComponent<Light>();
        std::vector<Change> opened;
        int last = -1;
        // Starts from the scene's value, because that is the state the first frame finds. On a
        // change the tag is therefore expected one frame later than the lamps.
        bool wasOpen = c.aberto;
        while (now() + 1e-9 < c.seconds) {
            double at = now();
            game->frames(1, kFrame);
            // The tag follows the state the frame step saw; the lamps follow at once.
            EXPECT_EQ(obj("semaforo")->tag, wasOpen ? "Semaforo" : "AI");
            EXPECT_EQ(verde->enabled(), s->Aberto);
            EXPECT_NE(vermelho->enabled(), s->Aberto);
            if (int(s->Aberto) != last)
                opened.push_back({at, int(s->Aberto)});
            last = s->Aberto;
            wasOpen = s->Aberto;
        }
        // Once the offset is used up and reads 0, it cannot shorten a later phase.
        EXPECT_EQ(s->TempoInicial, 0);
        expectChanges(opened, c.opened, "Aberto");
    }
}
