// A machine scene played from scripted input: the spin button pressed by name, line buttons
// touched through the touch pad. The same seed and the same script give the same spins.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/scene_manager.h"
#include "engine/core/world.h"
#include "engine/render/render_assets.h"
#include "engine/services/log.h"
#include "engine/services/random.h"
#include "engine/ui/input_player.h"
#include "game/core/slot_controller.h"
#include "game/presentation/line_behavior.h"
#include "tests/engine/ui/ui_test_scene.h"
#include "tests/game/core/machine_rig.h"

namespace Sorvo {
namespace {

struct Played {
    std::vector<std::string> spins;  // stops and coins of every spin
    std::string selected;            // which pay lines were played at the end
    bool operator==(const Played&) const = default;
};

Played Play(const std::string& script) {
    eng::InputScript parsed;
    std::string error;
    EXPECT_TRUE(eng::ParseInputScript(script, "play.txt", &parsed, &error)) << error;
    eng::InputPlayer input(std::move(parsed));
    eng::Random::Seed(7);
    eng::LogCapture quiet;
    eng::World world;
    eng::SceneManager::LoadScene(world, "FruitParty");
    Played played;
    SlotController::Instance->spinEvaluated.Add([&](const SpinResult& r) {
        std::string s;
        for (int stop : r.stops) s += std::to_string(stop) + " ";
        played.spins.push_back(s + "coins " + std::to_string(r.lineCoins));
    });
    for (int frame = 1; frame <= 1100; ++frame) {
        EXPECT_TRUE(input.Feed(world, world.frameCount() + 1, &error)) << error;
        world.Step(1.0f / 60.0f);
    }
    for (LineBehavior* line : world.FindObjectsOfType<LineBehavior>())
        played.selected += line->IsSelected() ? '1' : '0';
    return played;
}

TEST(ScriptedPlayTest, TheSameScriptAndSeedPlayTheSameSpins) {
    testing::BakedContent content;
    eng::testing_ui::ScreenSize screen(1280, 720);
    eng::SceneManager::LoadBuildList();
    eng::RenderAssets::SetDecodePixels(false);
    const std::string script =
        "300 down 0 @SlotHUD/HUD/Bottom/Spin\n301 up 0 @SlotHUD/HUD/Bottom/Spin\n"
        "600 down 1 @LineButtons/LineButton3\n601 up 1 @LineButtons/LineButton3\n"
        "602 down 1 @LineButtons/LineButton2\n603 up 1 @LineButtons/LineButton2\n"
        "620 keydown space\n621 keyup space\n";
    const Played first = Play(script);
    const Played second = Play(script);
    EXPECT_EQ(first, second);
    ASSERT_EQ(first.spins.size(), 2u);              // the button's and the space key's
    EXPECT_EQ(first.selected.substr(0, 3), "100");  // the touch on 2 released lines 2 and 3
}

}  // namespace
}  // namespace Sorvo
