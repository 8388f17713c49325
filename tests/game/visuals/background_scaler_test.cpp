/*
 * Checks the scale that BackgroundScaler gives its object for a screen size and a mode. With r as
 * height divided by width, base mode expects 0.75 / r on the wide screen and 1 on the tall one,
 * while coefficient mode expects 1.6 - 0.8r up to r = 0.75 and 1.26 - 0.46r at r = 1. The fit
 * happens inside world.Step, so a test sets the screen and the flags first, steps, and then reads
 * the scale.
 */
#include "game/visuals/background_scaler.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/camera.h"

namespace {

class BackgroundScalerTest : public ::testing::Test {
protected:
    // The screen size is static and outlives the fixture's world, so it is put back for whichever
    // test runs next.
    void TearDown() override { eng::Screen::SetSize(1280, 720); }

    // The background's uniform scale after the first frame on a screen of w x h.
    float FitOn(int w, int h, bool baseMode) {
        eng::Screen::SetSize(w, h);
        eng::GameObject& g = world.CreateObject("Background");
        auto& scaler = g.AddComponent<BackgroundScaler>();
        // Equal flags mean that no mode change is pending, so the fit measured here comes from the
        // first frame alone.
        scaler.useBaseScale = scaler.useBaseScaleOld = baseMode;
        world.Step(1.0f / 60);
        eng::Vec3 s = g.transform().localScale();
        EXPECT_FLOAT_EQ(s.x, s.y);
        EXPECT_FLOAT_EQ(s.x, s.z);
        return s.x;
    }
    eng::World world;
};

TEST_F(BackgroundScalerTest, FitsBothModes) {
    struct Case {
        int w, h;
        bool base;
        float scale;
    } cases[] = {
        {1080, 1920, true, 1.0f},                    // taller than the reference: left alone
        {1920, 1080, true, 0.75f / 0.5625f},         // wider: scaled up, about 1.333
        {1920, 1080, false, 1.6f - 0.8f * 0.5625f},  // 1.15
        {1000, 1000, false, 1.26f - 0.46f},          // r = 1: 0.8
        {1000, 750, false, 1.0f},                    // exactly 0.75 takes the lower line
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.w << "x" << c.h << (c.base ? " base" : " coefficient"));
        EXPECT_NEAR(FitOn(c.w, c.h, c.base), c.scale, 1e-5f);
    }
}

TEST_F(BackgroundScalerTest, RefitsWhenTheScreenOrTheModeChanges) {
    eng::Screen::SetSize(1920, 1080);
    eng::GameObject& g = world.CreateObject("Background");
    auto& scaler = g.AddComponent<BackgroundScaler>();
    world.Step(1.0f / 60);
    EXPECT_NEAR(g.transform().localScale().x, 1.3333334f, 1e-5f);

    scaler.useBaseScale = false;  // same screen, other mode
    world.Step(1.0f / 60);
    EXPECT_NEAR(g.transform().localScale().x, 1.15f, 1e-5f);
    EXPECT_FALSE(scaler.useBaseScaleOld);

    eng::Screen::SetSize(1000, 1000);
    world.Step(1.0f / 60);
    EXPECT_NEAR(g.transform().localScale().x, 0.8f, 1e-5f);
    EXPECT_FLOAT_EQ(scaler.width, 1000);
    EXPECT_FLOAT_EQ(scaler.currScrRatio, 1);

    // The 5 is a marker: a scaler that refitted on this unchanged frame would put 0.8 back.
    g.transform().SetLocalScale({5, 5, 5});  // nothing changed: no refit
    world.Step(1.0f / 60);
    EXPECT_FLOAT_EQ(g.transform().localScale().x, 5);
}

}  // namespace
