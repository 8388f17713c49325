// The frame lamps: which lamps the random flashing can light, how many at once, and how long one
// flash lasts.
#include "game/presentation/lamps_controller.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/services/random.h"
#include "engine/services/settings.h"
#include "engine/ui/image.h"
#include "game/common/player_options.h"
#include "tests/engine/ui/ui_test_scene.h"

namespace Sorvo {
namespace {

class LampsTest : public ::testing::Test {
protected:
    // A fixed seed makes the random flashing repeat from run to run, so the checks on which lamps
    // light and how often give a stable result.
    LampsTest() { eng::Random::Seed(11); }

    // Builds a controller with n lamps side by side. No frame runs in here, so the controller
    // first updates with its full row in place.
    LampsController& Row(int n) {
        auto& c = ui.world.CreateObject("Controller").AddComponent<LampsController>();
        for (int i = 0; i < n; ++i)
            c.lamps.emplace_back(ui.Box("Lamp" + std::to_string(i), {20.0f * i, 20}, {16, 16})
                                     .GetComponent<eng::Image>());
        return c;
    }
    // Counts the lamps from their objects' active state, independently of the controller's own
    // enabledCount, so that the two can be compared.
    static int Lit(const LampsController& c) {
        int lit = 0;
        for (const auto& lamp : c.lamps) lit += lamp->gameObject().activeSelf() ? 1 : 0;
        return lit;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) ui.Frame();
    }

    eng::testing_ui::UiScene ui{800, 600};
};

TEST_F(LampsTest, TheLastLampOfARowNeverLightsAndAtMostFiveAreLit) {
    // In a row of two only the first lamp can light; twelve lamps leave room for more than five,
    // so there the limit really is tested.
    for (int n : {2, 12}) {
        SCOPED_TRACE(n);
        LampsController& row = Row(n);
        std::vector<bool> everLit(static_cast<size_t>(n));
        // 1200 frames, 20 s: long enough for each lamp that may light to have had its turn.
        for (int frame = 0; frame < 60 * 20; ++frame) {
            ui.Frame();
            ASSERT_LE(Lit(row), 5);
            ASSERT_EQ(Lit(row), row.enabledCount);
            for (int i = 0; i < n; ++i)
                if (row.lamps[static_cast<size_t>(i)]->gameObject().activeSelf())
                    everLit[static_cast<size_t>(i)] = true;
        }
        for (int i = 0; i + 1 < n; ++i)
            EXPECT_TRUE(everLit[static_cast<size_t>(i)]) << "lamp " << i;
        EXPECT_FALSE(everLit.back());
        // Both passes share one world, so the old controller has to go before the next row is
        // made.
        ui.world.DestroyImmediate(&row.gameObject());
    }
}

TEST_F(LampsTest, ARowOfOneLampLights) {
    // The only lamp is also the last one, yet it lights: the rule above holds for rows of two or
    // more.
    LampsController& row = Row(1);
    Frames(2);
    EXPECT_EQ(Lit(row), 1);
}

TEST_F(LampsTest, AFlashOfThreeSecondsLastsAbout4Point2InWholeBeatsAndStepsOnlyOnThem) {
    LampsController& row = Row(3);
    ui.Frame();
    row.CancelTween();  // the random flashing stops; what it lit goes out at once
    ASSERT_EQ(Lit(row), 0);
    ASSERT_EQ(row.enabledCount, 0);

    int done = 0;
    row.EnableLamp(1, 3, [&] { ++done; });
    eng::Image& lamp = *row.lamps[1];
    EXPECT_EQ(row.enabledCount, 1);
    EXPECT_NEAR(lamp.color.a, 0.45f, 0.01f);  // the first of two steps up
    int again = 0;
    row.EnableLamp(1, 1, [&] { ++again; });  // already lit: not restarted, not counted
    EXPECT_EQ(again, 1);
    EXPECT_EQ(row.enabledCount, 1);

    // 4.2 s is ten and a half beats of 0.4 s, ten taken: the lamp changes only on them, steps up to
    // full and down again.
    ASSERT_EQ(row.beatSeconds, 0.4f);
    std::vector<float> steps{lamp.color.a};
    int lastChange = 0, outAt = -1;
    for (int frame = 1; frame <= 300 && outAt < 0; ++frame) {
        ui.Frame();
        if (lamp.color.a != steps.back()) {
            EXPECT_GE(frame - lastChange, 23) << "a change between beats at frame " << frame;
            steps.push_back(lamp.color.a);
            lastChange = frame;
        }
        if (!lamp.gameObject().activeSelf()) outAt = frame;
    }
    EXPECT_NEAR(outAt / 60.0, 4.0, 0.02);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(lamp.color.a, 0.0f);
    EXPECT_EQ(row.enabledCount, 0);
    ASSERT_EQ(steps.size(), 6u);  // 0.45, 0.91, 1, 0.91, 0.45, out
    EXPECT_EQ(steps[2], 1.0f);
    EXPECT_NEAR(steps[3], steps[1], 1e-5f);
    EXPECT_NEAR(steps[4], steps[0], 1e-5f);

    row.EnableLamp(7, 1, [&] { ++done; });  // out of range: only the callback
    EXPECT_EQ(done, 2);
}

// The row taken as one: lamps lit per second, default and with calmer effects.
TEST_F(LampsTest, CalmerEffectsLightAtMostOneLampASecond) {
    eng::MemorySettings store;
    // Installed before SetCalm so that the option goes into this local store. It is cleared at the
    // end because the fixture's scene outlives the store.
    eng::SetSettings(&store);
    for (bool calm : {false, true}) {
        SCOPED_TRACE(calm);
        // Set before the row is made, so the controller runs with the option from its first frame.
        PlayerOptions::SetCalm(calm);
        LampsController& row = Row(12);
        int onsets = 0;
        std::vector<bool> was(12, false);
        const int seconds = 30;
        for (int frame = 0; frame < 60 * seconds; ++frame) {
            ui.Frame();
            for (size_t i = 0; i < 12; ++i) {
                const bool lit = row.lamps[i]->gameObject().activeSelf();
                // Only the change from dark to lit counts, so a lamp that stays lit for many
                // frames is counted once.
                if (lit && !was[i]) ++onsets;
                was[i] = lit;
            }
        }
        // Over 30 s the slack of 0.05 allowed below amounts to one and a half lamps.
        const float perSecond = static_cast<float>(onsets) / seconds;
        std::printf("lamps lit a second (calm %d): %.2f\n", calm ? 1 : 0, perSecond);
        if (calm)
            EXPECT_LE(perSecond, PlayerOptions::kCalmFlashesPerSecond + 0.05f);
        else
            EXPECT_GT(perSecond, 1.0f);
        ui.world.DestroyImmediate(&row.gameObject());
    }
    eng::SetSettings(nullptr);
}

}  // namespace
}  // namespace Sorvo
