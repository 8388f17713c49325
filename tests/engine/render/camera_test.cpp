/*
 * Checks how a Camera turns screen pixels into world points and back, and which camera
 * Camera::main() picks. The tests build their cameras in a world of their own, but the screen size
 * is shared through Screen's static functions, so the fixture sets 800 x 600 before each test and
 * puts the old size back afterwards.
 */
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"

namespace eng {
namespace {

void ExpectNear(Vec3 a, Vec3 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

class CameraTest : public testing::Test {
protected:
    void SetUp() override {
        oldWidth = Screen::width();
        oldHeight = Screen::height();
        Screen::SetSize(800, 600);
    }
    void TearDown() override { Screen::SetSize(oldWidth, oldHeight); }
    int oldWidth = 0, oldHeight = 0;
    World world;
};

TEST_F(CameraTest, ScreenAndWorldPointsMapBothWaysThroughTheView) {
    GameObject& g = world.CreateObject("Camera");
    g.transform().SetLocalPosition({2, 1, -10});
    Camera& cam = g.AddComponent<Camera>();
    cam.orthographicSize = 5;  // 10 high, 40/3 wide at 4:3
    EXPECT_FLOAT_EQ(cam.aspect(), 4.0f / 3.0f);

    ExpectNear(cam.ScreenToWorldPoint({400, 300, 0}), {2, 1, -10});
    // Pixel (0, 0) is the bottom-left corner, and the screen z is the distance ahead of the
    // camera: -10 + 10 gives world z 0. The y is 1 - 5 = -4.
    ExpectNear(cam.ScreenToWorldPoint({0, 0, 10}), {2 - 20.0f / 3, -4, 0});
    ExpectNear(cam.ScreenToWorldPoint({800, 600, 0}), {2 + 20.0f / 3, 6, -10});
    ExpectNear(cam.WorldToScreenPoint(cam.ScreenToWorldPoint({123, 456, 7})), {123, 456, 7});

    // The view projection puts the same corners at the edges of clip space.
    Vec4 corner = cam.ViewProjection().Transform({2 + 20.0f / 3, 6, 0, 1});
    EXPECT_NEAR(corner.x / corner.w, 1, 1e-5f);
    EXPECT_NEAR(corner.y / corner.w, 1, 1e-5f);
    Vec4 nearer = cam.ViewProjection().Transform({0, 0, -5, 1});
    Vec4 farther = cam.ViewProjection().Transform({0, 0, 5, 1});
    EXPECT_LT(nearer.z, farther.z);  // depth grows along +Z, away from the camera
}

TEST_F(CameraTest, MainIsTheFirstEnabledCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& first = world.CreateObject("First").AddComponent<Camera>();
    Camera& second = world.CreateObject("Second").AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), &first);
    first.SetEnabled(false);
    EXPECT_EQ(Camera::main(), &second);
    // With First disabled and Second destroyed no camera qualifies, so main() must give null and
    // not a pointer to the dead one.
    world.DestroyImmediate(&second.gameObject());
    EXPECT_EQ(Camera::main(), nullptr);
    first.SetEnabled(true);
    EXPECT_EQ(Camera::main(), &first);
}

}  // namespace
}  // namespace eng
