// Floating origin: listed objects move back by the camera's horizontal offset in physics steps.
#include <gtest/gtest.h>

#include <map>

#include "support/fixtures.h"

using namespace tg;

namespace {

// Checks FloatingOrigin against worked positions by building a small JSON scene around it and
// running it in the engine. A case passes a camera position, a threshold and the listed ids to the
// scene builder, steps the world, then compares positions with the start table plus the expected
// shift. The builder and the start table hold the same positions twice, so a change to one needs
// the same change in the other.
Json vec(Vec3 v) {
    return Json::array({v.x, v.y, v.z});
}

// The camera, a "mundo" with a child "arvore", a "carro" and a "livre" that is never listed.
std::string scene(Vec3 camera, float threshold, const std::vector<std::string>& listed) {
    Json refs = Json::array();
    for (const std::string& id : listed)
        refs.push_back({{"ref", id}});
    Json doc = {
        {"objects", Json::array({
                        {{"id", "camera"},
                         {"position", vec(camera)},
                         {"components", Json::array({{{"type", "FloatingOrigin"},
                                                      {"objects", refs},
                                                      {"threshold", threshold}}})}},
                        {{"id", "mundo"}, {"position", vec({10, 1, 10})}},
                        {{"id", "arvore"}, {"parent", "mundo"}, {"position", vec({1, 0, 0})}},
                        {{"id", "carro"}, {"position", vec({-5, 2, 3})}},
                        {{"id", "livre"}, {"position", vec({7, 7, 7})}},
                    })}};
    return doc.dump();
}

// World positions, unlike the scene, which stores "arvore" relative to its parent: (10, 1, 10) +
// (1, 0, 0) gives (11, 1, 10).
const std::map<std::string, Vec3> kStart = {
    {"mundo", {10, 1, 10}}, {"arvore", {11, 1, 10}}, {"carro", {-5, 2, 3}}, {"livre", {7, 7, 7}}};

struct FloatingOriginTest : ::testing::Test {
    test::GameFixture game;
    Vec3 at(const std::string& name) { return game.world().find(name)->transform().position(); }
    void expectAt(const std::string& name, Vec3 expected) {
        EXPECT_NEAR(glm::distance(at(name), expected), 0, 1e-4f) << name;
    }
};

} // namespace

TEST_F(FloatingOriginTest, ShiftsBackByTheHorizontalOffset) {
    // One shift for a camera at (3, 100, 4): the horizontal offset is (3, 0, 4), of length 5, and
    // the height of 100 counts neither for the distance nor for the move.
    const Vec3 once(-3, 0, -4);
    struct Case {
        const char* why;
        Vec3 camera;
        float threshold;
        std::vector<std::string> listed;
        int physicsSteps;
        std::map<std::string, Vec3> moved; // by how much; the rest stay
        Vec3 cameraMoved;
    };
    const Case cases[] = {
        {"exactly the threshold away, height aside: no shift",
         {3, 100, 4},
         5,
         {"mundo", "carro"},
         2,
         {},
         {}},
        {"past the threshold: listed objects and their children move, heights stay",
         {3, 100, 4},
         4.5f,
         {"mundo", "carro"},
         1,
         {{"mundo", once}, {"arvore", once}, {"carro", once}},
         {}},
        {"a camera left where it is shifts the world again every step",
         {3, 100, 4},
         4.5f,
         {"mundo", "carro"},
         3,
         {{"mundo", 3.0f * once}, {"arvore", 3.0f * once}, {"carro", 3.0f * once}},
         {}},
        {"a listed camera comes back once",
         {3, 100, 4},
         4.5f,
         {"camera", "mundo"},
         3,
         {{"mundo", once}, {"arvore", once}},
         once},
        {"an empty list: nothing moves", {30, 0, 40}, 5, {}, 2, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        game.loadScene(scene(c.camera, c.threshold, c.listed));
        // One frame per fixed step, so the number of frames is the number of chances to shift.
        game.frames(c.physicsSteps, Time::kFixedStep);
        for (const auto& [name, start] : kStart) {
            auto m = c.moved.find(name);
            expectAt(name, start + (m == c.moved.end() ? Vec3(0) : m->second));
        }
        // A listed camera lands on (0, 100, 0), back under the threshold, so its second and third
        // steps add nothing.
        expectAt("camera", c.camera + c.cameraMoved);
    }
}

TEST_F(FloatingOriginTest, ActsInThePhysicsStepOnly) {
    game.loadScene(scene({30, 0, 40}, 5, {"carro"}));
    game.frames(1, 0.01f); // no physics step yet
    expectAt("carro", {-5, 2, 3});
    // The second 0.01 s completes a physics step, and the offset (30, 0, 40) is taken off once: -5
    // - 30 = -35 and 3 - 40 = -37.
    game.frames(1, 0.01f);
    expectAt("carro", {-35, 2, -37});
}
