/*
 * Checks that Euler angles in degrees survive a trip through a quaternion, and that Mat4's TRS,
 * inverse and point transform agree with each other. Different angle triples can describe one
 * turn, so the Euler tests compare rotations through SameRotation besides checking the angles
 * themselves.
 */
#include "engine/core/math.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

bool SameRotation(Quat a, Quat b, float tol) {
    // Compare what they do to the axes rather than the components: q and -q are one rotation.
    for (Vec3 v : {Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}})
        if (Distance(a.Rotate(v), b.Rotate(v)) > tol) return false;
    return true;
}

TEST(Euler, ReadsBackAsTheCanonicalAnglesOfTheSameRotation) {
    struct Case {
        Vec3 in, out;
    };
    // Past 90 about X the reading is 180 - x with 180 added to Y and Z: (100, 30, 0) gives (80,
    // 210, 180). At X = 90 only Y - Z counts, so 30 and 20 read as 10 and 0; at -90 it is Y + Z,
    // giving 50.
    const std::vector<Case> cases = {
        {{0, 0, 0}, {0, 0, 0}},
        {{30, 45, 60}, {30, 45, 60}},
        {{-30, 0, 0}, {330, 0, 0}},
        {{120, 0, 0}, {60, 180, 180}},  // beyond 90 about X: the same turn, read the other way
        {{180, 0, 0}, {0, 180, 180}},
        {{270, 0, 0}, {270, 0, 0}},
        {{336, 0, 0}, {336, 0, 0}},
        {{100, 30, 0}, {80, 210, 180}},
        {{0, 400, -720}, {0, 40, 0}},
        {{90, 30, 0}, {90, 30, 0}},  // gimbal lock: the turn about Z folds into Y
        {{90, 30, 20}, {90, 10, 0}},
        {{-90, 30, 20}, {270, 50, 0}},
    };
    for (const Case& c : cases) {
        Vec3 e = Quat::Euler(c.in).EulerAngles();
        SCOPED_TRACE(testing::Message() << "(" << c.in.x << ", " << c.in.y << ", " << c.in.z
                                        << ") -> (" << e.x << ", " << e.y << ", " << e.z << ")");
        EXPECT_NEAR(e.x, c.out.x, 1e-3f);
        EXPECT_NEAR(e.y, c.out.y, 1e-3f);
        EXPECT_NEAR(e.z, c.out.z, 1e-3f);
        // Guards against a mistaken row above, which the angle checks alone could not reveal.
        EXPECT_TRUE(SameRotation(Quat::Euler(e), Quat::Euler(c.in), 1e-5f));
    }
}

TEST(Euler, RoundTripsOverTheWholeSphereIncludingNearTheLock) {
    const float xs[] = {-179,  -135,   -91, -90,    -89.9f, -60, 0,   45,  88,  89.5f,
                        89.9f, 89.99f, 90,  90.01f, 91,     120, 179, 180, 250, 359};
    const float others[] = {-170, -90, -33, 0, 12, 45, 90, 135, 181, 300};
    int failures = 0;
    for (float x : xs)
        for (float y : others)
            for (float z : others) {
                Quat q = Quat::Euler({x, y, z});
                Vec3 e = q.EulerAngles();
                // The upper bound is excluded, so a full turn must read as 0, not 360.
                bool inRange =
                    e.x >= 0 && e.x < 360 && e.y >= 0 && e.y < 360 && e.z >= 0 && e.z < 360;
                if (!inRange || !SameRotation(Quat::Euler(e), q, 2e-5f)) {
                    // The loops make 20 x 10 x 10 = 2000 combinations, so only the first five
                    // failures are printed; the rest are just counted.
                    if (++failures <= 5)
                        ADD_FAILURE() << "(" << x << ", " << y << ", " << z << ") read back as ("
                                      << e.x << ", " << e.y << ", " << e.z << ")";
                }
            }
    EXPECT_EQ(failures, 0);
}

TEST(Mat4, InverseAndProductsAgreeWithTRS) {
    Mat4 m = Mat4::TRS({1, -2, 3}, Quat::Euler({10, 20, 30}), {2, 3, 0.5f});
    Mat4 id = m * m.Inverse();
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(id.m[i], Mat4::Identity().m[i], 1e-5f) << i;
    Vec3 p{0.5f, 4, -1};
    // Scale, then rotate, then move; the uneven scale makes a wrong order show.
    Vec3 expected = Vec3{1, -2, 3} + Quat::Euler({10, 20, 30}).Rotate(Scale(p, {2, 3, 0.5f}));
    EXPECT_LT(Distance(m.TransformPoint(p), expected), 1e-5f);
    EXPECT_LT(Distance(m.Inverse().TransformPoint(expected), p), 1e-5f);
}

}  // namespace
}  // namespace eng
