// Rays on real Bullet: reach, the traffic sensor's three directions, what rays ignore.
#include <gtest/gtest.h>

#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "support/fixtures.h"

using namespace tg;

namespace {

// Helpers for rays from the world's origin. gtest builds a new fixture, and with it a new game,
// for each test, while boxAt() may load several scenes within one test.
struct Raycasts : ::testing::Test {
    test::GameFixture game;
    Physics& physics() { return game.engine().physics(); }
    GameObject* object(const std::string& name) { return game.world().find(name); }

    // Origin at the world's origin, looking along +z turned `degrees` to the right.
    std::optional<RaycastHit> sense(float degrees, float reach = 5) {
        // Turning +z about the up axis by a positive angle leads towards +x: 22 degrees gives
        // about (0.37, 0, 0.93). The reach is in metres from the origin.
        return physics().raycast({0, 0, 0}, angleAxis(degrees, kUp) * kForward, reach);
    }
    // An object whose centre is `distance` along the direction turned `degrees` to
    // the right, facing back along it; a 1 m box unless told otherwise.
    void boxAt(float degrees, float distance,
               const std::string& components = R"({ "type": "BoxCollider" })") {
        // For 30 degrees and 3 m this gives about (1.5, 0, 2.6). The box is turned by the same
        // angle, so its near face stays square to the ray and the hit distance is the centre's
        // distance less half the box's depth.
        Vec3 p = angleAxis(degrees, kUp) * kForward * distance;
        // `components` is pasted into the JSON array as it stands, so it can hold several
        // components separated by commas. Loading replaces the scene before it, so a box from an
        // earlier call can't be hit.
        game.loadScene(R"({ "objects": [ { "id": "caixa", "name": "Caixa", "position": [)" +
                       std::to_string(p.x) + ", 0, " + std::to_string(p.z) +
                       R"(], "rotation": [0, )" + std::to_string(degrees) +
                       R"(, 0], "components": [ )" + components + " ] } ] }");
    }
};

TEST_F(Raycasts, TheSensorRaysFindABoxWithinReachAndMissItBeyond) {
    struct Case {
        const char* why;
        float degrees;
        float distance; // of the box's centre; its near face is 0.5 m closer
        bool hit;
    } cases[] = {
        {"straight ahead", 0, 3, true},
        {"22 degrees to the right", 22, 3, true},
        {"22 degrees to the left", -22, 3, true},
        {"near face just within reach", 0, 5.4f, true},
        {"near face just beyond reach", 0, 5.6f, false},
        {"far beyond reach", 22, 20, false},
    };
    // The two cases around the reach of 5 differ by 0.2 m: a centre at 5.4 puts the near face at
    // 4.9, which is seen, and one at 5.6 puts it at 5.1, which is not.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        boxAt(c.degrees, c.distance);
        auto hit = sense(c.degrees);
        // Fatal on a mismatch, because the lines below read through `hit`.
        ASSERT_EQ(hit.has_value(), c.hit);
        if (!hit)
            continue;
        EXPECT_EQ(hit->gameObject(), object("Caixa"));
        EXPECT_EQ(hit->collider, object("Caixa")->getComponent<Collider>());
        EXPECT_NEAR(hit->distance, c.distance - 0.5f, 1e-3);
        // The ray starts at the world's origin, so the length of the hit point must equal the
        // distance.
        EXPECT_NEAR(glm::length(hit->point), c.distance - 0.5f, 1e-3);
        EXPECT_NEAR(glm::dot(hit->normal, angleAxis(c.degrees, kUp) * kForward), -1, 1e-3)
            << "facing the ray";
    }
}

TEST_F(Raycasts, ThinPostsOffTheThreeLinesAreNotSeen) {
    // At 3 m, the 8 degrees between the post and the 22 degree ray are about 0.42 m, well clear of
    // a post 0.2 m wide.
    boxAt(30, 3, R"({ "type": "BoxCollider", "size": [0.2, 2, 0.2] })");
    EXPECT_FALSE(sense(0));
    EXPECT_FALSE(sense(22));
    EXPECT_FALSE(sense(-22));
    // Shows that the post is there to be hit; without this the three misses would also hold in an
    // empty scene.
    EXPECT_TRUE(sense(30));
}

TEST_F(Raycasts, RaysIgnoreTriggersLayerTwoAndAColliderHoldingTheOrigin) {
    // Three things lie before the box: a trigger at 1 m, a box on layer 2 at 2 m, and a sphere of
    // radius 0.3 round the ray's start. A ray that ended at one of them would miss the box or
    // report a distance short of 3.5.
    game.loadScene(R"({ "objects": [
      { "id": "waypoint", "name": "Waypoint", "position": [0, 0, 1], "components": [ { "type": "BoxCollider", "isTrigger": true } ] },
      { "id": "invisivel", "name": "Invisivel", "layer": 2, "position": [0, 0, 2], "components": [ { "type": "BoxCollider" } ] },
      { "id": "proprio", "name": "Proprio", "components": [ { "type": "SphereCollider", "radius": 0.3 } ] },
      { "id": "caixa", "name": "Caixa", "position": [0, 0, 4], "components": [ { "type": "BoxCollider" } ] } ] })");
    auto hit = sense(0);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject(), object("Caixa"))
        << "what rays ignore does not hide what lies behind";
    EXPECT_NEAR(hit->distance, 3.5f, 1e-3);
}

TEST_F(Raycasts, ADisabledBoxStopsBeingHitAtOnce) {
    boxAt(0, 3);
    Collider* box = object("Caixa")->getComponent<Collider>();
    ASSERT_TRUE(sense(0));
    box->setEnabled(false);
    EXPECT_FALSE(sense(0)) << "no physics step in between";
    box->setEnabled(true);
    EXPECT_TRUE(sense(0));
    // The component is enabled again by now, so this miss comes from the inactive object alone.
    object("Caixa")->setActive(false);
    EXPECT_FALSE(sense(0));
}

TEST_F(Raycasts, ABodysRaysNameTheChildColliderThatWasHit) {
    // The parent's box sits at world x = -2 through its `center`, the child's at x = 2 through its
    // local position. The child has no Rigidbody, so both are to answer for the parent's body
    // while the hit still tells the colliders apart.
    game.loadScene(R"({ "objects": [
      { "id": "carro", "name": "Carro", "position": [0, 0, 3],
        "components": [ { "type": "Rigidbody", "isKinematic": true }, { "type": "BoxCollider", "center": [-2, 0, 0] } ] },
      { "id": "cacamba", "name": "Cacamba", "parent": "carro", "position": [2, 0, 0],
        "components": [ { "type": "BoxCollider" } ] } ] })");
    auto left = physics().raycast({-2, 0, 0}, kForward, 5);
    auto right = physics().raycast({2, 0, 0}, kForward, 5);
    ASSERT_TRUE(left && right);
    EXPECT_EQ(left->collider, object("Carro")->getComponent<Collider>());
    EXPECT_EQ(right->collider, object("Cacamba")->getComponent<Collider>());
    EXPECT_EQ(right->rigidbody(), left->rigidbody());
}

TEST_F(Raycasts, AKinematicBodyIsFoundWhereItsTransformWentAtTheNextStep) {
    boxAt(0, 3, R"({ "type": "BoxCollider" }, { "type": "Rigidbody", "isKinematic": true })");
    object("Caixa")->transform().setPosition({10, 0, 3});
    // The body follows its transform in the physics step, so frames must run before the rays; the
    // old place has to be empty as well as the new one filled.
    game.frames(2);
    EXPECT_FALSE(sense(0));
    EXPECT_TRUE(physics().raycast({10, 0, 0}, kForward, 5));
}

TEST_F(Raycasts, TheGroundIsHitOnItsPiecesAndItsMesh) {
    // The object stands at y = 1, which adds 1 to each height. The mesh rises from 0 to 2 between
    // z = 20 and 60, so z = 40 gives 1 + 1 = 2. The second piece tops out at 1 + 3 + 0.5 = 4.5,
    // and covers z = 24 just because it is turned. The second triangle names vertex 7 of three,
    // and the first must be hit all the same.
    game.loadScene(R"({ "objects": [
      { "id": "estrada", "name": "Estrada", "position": [0, 1, 0], "components": [ { "type": "GroundCollider",
          "pieces": [ { "center": [0, -0.5, 0], "size": [10, 1, 10] },
                      { "center": [0, 3, 20], "size": [10, 1, 1], "rotation": [0, 90, 0] } ],
          "vertices": [ [-50, 0, 20], [50, 0, 20], [0, 2, 60] ], "triangles": [ 0, 1, 2, 0, 1, 7 ] } ] } ] })");
    struct Case {
        const char* why;
        Vec3 from;
        // A negative height marks a place where the ray must find nothing.
        float height; // of the ground below `from`
    } cases[] = {
        {"flat piece", {0, 10, 0}, 1},
        {"mesh", {0, 10, 40}, 2},
        {"turned piece, lying along z", {0, 10, 24}, 4.5f},
        {"beside everything", {0, 10, -30}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        auto hit = physics().raycast(c.from, -kUp, 100);
        ASSERT_EQ(hit.has_value(), c.height >= 0);
        if (hit) {
            EXPECT_NEAR(hit->point.y, c.height, 1e-2);
        }
    }
}

TEST_F(Raycasts, ARayWithoutLengthOrDirectionHitsNothing) {
    // A box stands within reach straight ahead, so the misses come from the zero or negative
    // length and the zero direction, not from an empty scene.
    boxAt(0, 3);
    EXPECT_FALSE(physics().raycast({0, 0, 0}, kForward, 0));
    EXPECT_FALSE(physics().raycast({0, 0, 0}, kForward, -5));
    EXPECT_FALSE(physics().raycast({0, 0, 0}, Vec3(0), 5));
}

} // namespace
