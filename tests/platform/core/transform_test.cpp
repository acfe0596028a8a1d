// Placement: Euler order z, then x, then y; hierarchy maths; read-back in [0, 360).
#include <gtest/gtest.h>

#include "support/probes.h"

using namespace tg;

namespace {

// Checks rotations, parent and child placement and look-at against vectors worked out by hand.
// Forward is +z, up +y and right +x when nothing is turned, and angles are in degrees. Results are
// compared part by part within a small tolerance, because the rotation maths rarely lands on exact
// values. World placement comes from the local one through the parent's scale, rotation and
// position, so most tests change one of these and read the other end.
void expectNear(Vec3 got, Vec3 want, float tol = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

struct EulerCase {
    const char* why;
    Vec3 euler;
    Vec3 forward, up, right;
};

TEST(TransformTest, EulerAnglesComposeZThenXThenY) {
    // The combined rows tell the orders apart. For {90, 90, 0}, up (0, 1, 0) is pitched to (0, 0,
    // 1) and then turned about y to (1, 0, 0). With y first it would stay at (0, 1, 0) through the
    // turn and end at (0, 0, 1).
    const EulerCase cases[] = {
        {"turn right about y", {0, 90, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}},
        {"pitch down about x", {90, 0, 0}, {0, -1, 0}, {0, 0, 1}, {1, 0, 0}},
        {"roll about z", {0, 0, 90}, {0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
        {"x before y: the pitched up vector swings to +x",
         {90, 90, 0},
         {0, -1, 0},
         {1, 0, 0},
         {0, 0, -1}},
        {"z before y: the rolled right vector stays up",
         {0, 90, 90},
         {1, 0, 0},
         {0, 0, 1},
         {0, 1, 0}},
    };
    test::ProbeWorld pw;
    // One transform serves all the rows, so setEulerAngles must replace the last rotation, not add
    // to it.
    Transform& t = pw.make("t")->transform();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        t.setEulerAngles(c.euler);
        expectNear(t.forward(), c.forward);
        expectNear(t.up(), c.up);
        expectNear(t.right(), c.right);
    }
}

TEST(TransformTest, EulerReadBackLiesInZeroTo360) {
    const std::pair<Vec3, Vec3> cases[] = {
        {{-30, 400, 0}, {330, 40, 0}},
        {{10, 20, 30}, {10, 20, 30}},
        {{0, -90, -45}, {0, 270, 315}},
        {{0, 360, 0}, {0, 0, 0}},
    };
    for (auto [in, want] : cases) {
        // The comparison below adds 540 so that fmod gets a positive number. Reading 359.9995
        // where 0 is wanted gives 899.9995, then 179.9995 after fmod, and -0.0005 at the end.
        Vec3 got = eulerFromQuat(quatFromEuler(in));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(got[i], 0.0f);
            EXPECT_LT(got[i], 360.0f);
        }
        // 360 and 0 are the same angle; compare on the circle.
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(std::fmod(got[i] - want[i] + 540.0f, 360.0f) - 180.0f, 0, 1e-3);
    }
}

TEST(TransformTest, ChildPlacementFollowsParentRotationAndScale) {
    test::ProbeWorld pw;
    GameObject* parent = pw.make("parent");
    GameObject* child = pw.make("child", parent);
    parent->transform().setPosition({10, 0, 0});
    parent->transform().setEulerAngles({0, 90, 0});
    child->transform().setLocalPosition({0, 0, 5});
    // The parent's turn takes the local (0, 0, 5) to (5, 0, 0), and its position adds 10.
    expectNear(child->transform().position(), {15, 0, 0});
    expectNear(child->transform().forward(), {1, 0, 0});

    parent->transform().setLocalScale({2, 2, 2});
    // Scale applies to the offset, not to the parent's own position: 10 + 2 * 5 = 20. The inverse
    // on the next line divides it out again and gives 5.
    expectNear(child->transform().position(), {20, 0, 0});
    expectNear(parent->transform().inverseTransformPoint(child->transform().position()), {0, 0, 5});

    // Sets a world position, so the local one must be solved through the parent. The offset (-10,
    // 3, 0) becomes (0, 1.5, -5) after undoing the turn and the scale.
    child->transform().setPosition({0, 3, 0});
    expectNear(child->transform().position(), {0, 3, 0});
}

TEST(TransformTest, ReparentingKeepsWorldPlacementUnlessTold) {
    test::ProbeWorld pw;
    GameObject* a = pw.make("a");
    GameObject* b = pw.make("b");
    a->transform().setPosition({5, 0, 0});
    a->transform().setEulerAngles({0, 180, 0});
    b->transform().setPosition({1, 2, 3});

    // To stay at (1, 2, 3) under a parent at (5, 0, 0) turned by 180 degrees, the local position
    // becomes (4, 2, -3).
    b->transform().setParent(&a->transform());
    expectNear(b->transform().position(), {1, 2, 3});
    expectNear(b->transform().forward(), {0, 0, 1});
    EXPECT_EQ(a->transform().childCount(), 1);
    EXPECT_EQ(b->path(), "a/b");

    // With false the local values are kept instead, so the object jumps: its old local position is
    // now its world position.
    b->transform().setParent(nullptr, false);
    expectNear(b->transform().position(), b->transform().localPosition());
    EXPECT_EQ(a->transform().childCount(), 0);

    // A parent under its own child would make a loop: refused.
    b->transform().setParent(&a->transform());
    // b is under a again at this point, so this would close the loop. The call leaves a as a root.
    a->transform().setParent(&b->transform());
    EXPECT_EQ(a->transform().parent(), nullptr);
}

TEST(TransformTest, MovingAnAncestorBumpsTheVersion) {
    test::ProbeWorld pw;
    GameObject* a = pw.make("a");
    GameObject* b = pw.make("b", a);
    // Read from the child, which is not touched itself: its version must also count moves made
    // further up.
    uint64_t before = b->transform().version();
    a->transform().setPosition({1, 0, 0});
    EXPECT_GT(b->transform().version(), before);
}

TEST(TransformTest, LookRotationPointsForwardAtTheTarget) {
    test::ProbeWorld pw;
    Transform& t = pw.make("t")->transform();
    t.setPosition({0, 0, 0});
    // The target lies straight behind, which a half turn about x would face as well. The check on
    // up rules that out, since it would leave the object upside down.
    t.lookAt({0, 0, -10});
    expectNear(t.forward(), {0, 0, -1});
    expectNear(t.up(), {0, 1, 0});
    // right = cross(up, forward)
    expectNear(t.right(), {-1, 0, 0});
}

} // namespace
