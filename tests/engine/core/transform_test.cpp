/*
 * Checks reparenting, turning and the world-space setters of Transform on small hierarchies built
 * in a World. Expected values are either read from the transform before the change or worked out
 * from the parent's placement, and are compared within a tolerance. No test here steps the world,
 * so world positions, rotations and matrices must be up to date as soon as a setter returns.
 */
#include "engine/core/transform.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/world.h"

namespace eng {
namespace {

// Angles are compared as plain numbers too, so 359.99 and 0 count as far apart.
void ExpectNear(Vec3 a, Vec3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}
// The same rotation: q and -q turn alike.
void ExpectSameRotation(Quat a, Quat b, float tol = 1e-4f) {
    // For unit quaternions this is the cosine of half the angle between them: 1 for the same one,
    // -1 for its negative, hence the absolute value below.
    float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    EXPECT_NEAR(std::fabs(dot), 1.0f, tol)
        << "(" << a.x << "," << a.y << "," << a.z << "," << a.w << ") vs (" << b.x << "," << b.y
        << "," << b.z << "," << b.w << ")";
}
void ExpectSameMatrix(const Mat4& a, const Mat4& b, float tol = 1e-4f) {
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(a.m[i], b.m[i], tol) << "element " << i;
}

// An empty {} in the case table means the origin, unturned, at scale 1.
struct Placement {
    Vec3 position;
    Vec3 euler;
    float scale =
        1;  // uniform, so that a world placement is exactly representable under any parent
};
void Place(Transform& t, const Placement& p) {
    t.SetLocalPosition(p.position);
    t.SetLocalEulerAngles(p.euler);
    t.SetLocalScale({p.scale, p.scale, p.scale});
}

TEST(Transform, ReparentingKeepsTheWorldPlacementOrTheLocalOne) {
    struct Case {
        const char* name;
        // A true flag means no parent on that side; the matching placement is still applied to an
        // object, but the child does not hang from it.
        bool fromRoot, toRoot;
        Placement from, to, child;
    };
    const std::vector<Case> cases = {
        {"root to translated parent", true, false, {}, {{5, -2, 1}, {}, 1}, {{1, 2, 3}, {}, 1}},
        {"root to parent turned about X (a reel)",
         true,
         false,
         {},
         {{0, 0, 19}, {120, 0, 0}, 1},
         {{0, 3, -19}, {12, 0, 0}, 1}},
        {"turned and scaled parent to another",
         false,
         false,
         {{1, 1, 1}, {0, 0, 90}, 2},
         {{-3, 4, 0}, {30, 45, 60}, 0.5f},
         {{1, 0, 0}, {10, 20, 30}, 1.5f}},
        {"3D parent back to the root",
         false,
         true,
         {{2, 0, -5}, {200, 35, -70}, 3},
         {},
         {{0.5f, -1, 2}, {-45, 90, 15}, 0.25f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        GameObject& from = world.CreateObject("From");
        GameObject& to = world.CreateObject("To");
        Place(from.transform(), c.from);
        Place(to.transform(), c.to);
        GameObject& child = world.CreateObject("Child", c.fromRoot ? nullptr : &from.transform());
        Place(child.transform(), c.child);
        world.CreateObject("Grandchild", &child.transform())
            .transform()
            .SetLocalPosition({0, 1, 0});
        Transform& t = child.transform();
        Transform& grandchild = *t.GetChild(0);
        Mat4 world0 = t.LocalToWorld();
        // Reading the grandchild now lets its world matrix be cached before the move, so a stale
        // one would show afterwards.
        Vec3 p0 = t.position(), grand0 = grandchild.position();
        Quat r0 = t.rotation();
        Vec3 s0 = t.lossyScale();

        t.SetParent(c.toRoot ? nullptr : &to.transform(), true);
        EXPECT_EQ(t.parent(), c.toRoot ? nullptr : &to.transform());
        ExpectNear(t.position(), p0);
        ExpectSameRotation(t.rotation(), r0);
        ExpectNear(t.lossyScale(), s0);
        ExpectSameMatrix(t.LocalToWorld(), world0);
        ExpectNear(grandchild.position(), grand0);  // the cached matrices below moved along

        // Back, keeping the local placement instead: the world one follows the new parent.
        Vec3 local = t.localPosition();
        Transform* back = c.fromRoot ? nullptr : &from.transform();
        t.SetParent(back, false);
        ExpectNear(t.localPosition(), local);
        // Without a parent, local and world positions are the same.
        ExpectNear(t.position(), back ? back->TransformPoint(local) : local);
    }
}

TEST(Transform, RefusesToBecomeItsOwnAncestor) {
    World world;
    GameObject& a = world.CreateObject("A");
    GameObject& b = world.CreateObject("B", &a.transform());
    // B is already A's child, so this would close a loop; the call must change nothing and leave A
    // as the only root.
    a.transform().SetParent(&b.transform());
    EXPECT_EQ(a.transform().parent(), nullptr);
    EXPECT_EQ(b.transform().parent(), &a.transform());
    ASSERT_EQ(world.roots().size(), 1u);
    EXPECT_EQ(world.Find("A/B"), &b);
}

TEST(Transform, RotateTurnsAboutTheObjectsOwnAxesOrTheWorlds) {
    World world;
    GameObject& parent = world.CreateObject("Parent");
    parent.transform().SetLocalEulerAngles({0, 0, 90});
    GameObject& g = world.CreateObject("G", &parent.transform());
    Transform& t = g.transform();
    t.SetLocalEulerAngles({0, 90, 0});

    t.Rotate({1, 0, 0}, 30);  // about its own X: the last turn applied to the local frame
    // In Euler angles X is turned before Y, so a turn about the object's own X adds straight to
    // the X angle: 0 + 30.
    ExpectSameRotation(t.localRotation(), Quat::Euler({30, 90, 0}));
    ExpectNear(t.localEulerAngles(), {30, 90, 0});

    Quat before = t.rotation();
    t.Rotate({1, 0, 0}, 25, Space::World);
    // A world turn goes on the left of the full world rotation, which includes the parent's 90
    // about Z.
    ExpectSameRotation(t.rotation(), Quat::AngleAxis(25, {1, 0, 0}) * before);

    // A reel spun about its own X in 36 steps of 10 degrees comes back to where it was.
    GameObject& reel = world.CreateObject("Reel");
    reel.transform().SetLocalEulerAngles({12, 0, 0});
    for (int i = 0; i < 36; ++i) reel.transform().Rotate({1, 0, 0}, 10);
    ExpectSameRotation(reel.transform().localRotation(), Quat::Euler({12, 0, 0}));
    // 12 + 108 = 120, past 90, so X reads as 180 - 120 = 60 with Y and Z at 180.
    reel.transform().Rotate({1, 0, 0}, 108);
    ExpectNear(reel.transform().localEulerAngles(), {60, 180, 180});
}

TEST(Transform, WorldSettersUnderATurnedScaledParent) {
    World world;
    GameObject& parent = world.CreateObject("Parent");
    Place(parent.transform(), {{1, 2, 3}, {0, 0, 90}, 2});
    Transform& t = world.CreateObject("G", &parent.transform()).transform();
    t.SetPosition({5, 5, 5});
    ExpectNear(t.position(), {5, 5, 5});
    ExpectNear(t.localPosition(), {1.5f, -2, 1});  // (5,5,5) - (1,2,3) = (4,3,2), unturned, halved
    t.SetRotation(Quat::Euler({0, 0, 30}));
    // 30 in the world less the parent's 90 is -60, read back as 300.
    ExpectNear(t.localEulerAngles(), {0, 0, 300});
    // One unit along X becomes 2 through the parent's scale, and setting the rotation must have
    // left the position at (5, 5, 5).
    ExpectNear(t.TransformPoint({1, 0, 0}),
               Vec3{5, 5, 5} + Quat::Euler({0, 0, 30}).Rotate({2, 0, 0}));
    ExpectNear(t.InverseTransformPoint(t.TransformPoint({0.25f, -3, 7})), {0.25f, -3, 7});
}

}  // namespace
}  // namespace eng
