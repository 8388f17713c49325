// Calmer effects, measured on a machine that wins every spin: the winning line's flashing and the
// tiles' light blinks and zoom pulses, sampled once a frame and counted as flashes within any one
// second, with the option off (the machine's own rates) and on (never more than three a second);
// and the reels do not blur while it is on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "engine/services/log.h"
#include "engine/services/settings.h"
#include "game/common/player_options.h"
#include "game/presentation/line_behavior.h"
#include "game/presentation/slot_symbol.h"
#include "tests/game/core/machine_rig.h"
#include "tests/game/presentation/flash_meter.h"

namespace Sorvo {
namespace {

using testing::FlashMeter;
using testing::MachineRig;
constexpr float kDt = 1.0f / 60;

nlohmann::json AlwaysWins(WinShowType show) {
    nlohmann::json m = testing::SmallMachine();
    m["reels"][0]["strip"] = {"cherry", "cherry", "cherry", "cherry", "cherry"};
    m["payTable"] = nlohmann::json::parse(R"([ { "line": ["cherry", "any", "any"], "pay": 5 } ])");
    m["lineDots"] = nlohmann::json::parse(
        R"({ "dotSprite": "payline_dot", "dotMaterial": "materials/fade.json", "dotDistance": 0.8 })");
    auto& c = m["controller"];
    c["selectAllLines"] = true;
    c["winShowType"] = static_cast<int>(show);
    c["blurSymbols"] = true;
    c["foregroundBlurMaterial"] = "materials/blur.json";
    return m;
}

// How bright a pay-line dot is drawn at time t: the fade shader's pulse
// (engine/render/gles2/gl_shaders.cpp) from the dot's block over the line's material, 0 to 1
// between the pulse's dimmest and full brightness; 0 while the dot is hidden.
float DotBrightness(const LineBehavior& line, float t) {
    const eng::SpriteRenderer* dot = line.dotList.empty() ? nullptr : line.dotList[0].Get();
    if (!dot || !dot->gameObject().activeInHierarchy()) return 0;
    eng::MaterialPropertyBlock block;
    dot->GetPropertyBlock(block);
    const eng::Material& m = *line.dotMaterial;
    auto value = [&](const char* name) {
        return block.HasFloat(name) ? block.GetFloat(name) : m.GetFloat(name);
    };
    const float lowest = value("_FadeMin");
    const float wave = 0.5f + 0.5f * std::cos(6.2831853f * t * value("_FadeSpeed"));
    const float k = 1 + (lowest + (1 - lowest) * wave - 1) * value("_FadeEnable");
    return (k - lowest) / (1 - lowest);
}

struct Flashes {
    float payLine = 0, light = 0, zoom = 0;  // flashes a second while flashing
    int mostTransitions = 0;                 // of any of them within one second
};

class CalmEffectsTest : public ::testing::Test {
protected:
    void SetUp() override { eng::SetSettings(&store); }
    void TearDown() override { eng::SetSettings(nullptr); }

    // One spin, then the win show sampled every frame for seconds.
    Flashes Measure(WinShowType show, float seconds = 4) {
        MachineRig rig(AlwaysWins(show));
        rig.sc->SpinPress();
        for (int i = 0; i < 600 && rig.sc->LastSpin().spin == 0; ++i) rig.Step();
        LineBehavior* line = nullptr;
        for (LineBehavior* l : rig.world.FindObjectsOfType<LineBehavior>())
            if (l->IsWinningLine()) line = l;
        EXPECT_TRUE(line);
        if (!line) return {};
        auto* tile = static_cast<SlotSymbol*>(line->win->Symbols()[0].Get());
        const float scale = tile->transform().localScale().x;
        FlashMeter payLine, light, zoom;
        float t = 0;
        for (int frame = 0; frame < seconds * 60; ++frame) {
            rig.Step();
            t += kDt;
            payLine.Sample(DotBrightness(*line, t), kDt);
            const eng::GameObject* overlay = tile->winLightGO.Get();
            const auto* r = overlay ? overlay->GetComponent<eng::SpriteRenderer>() : nullptr;
            light.Sample(r ? r->color.a : 0, kDt);
            zoom.Sample((tile->transform().localScale().x - scale) / (0.1f * scale), kDt);
        }
        return {payLine.FlashesPerSecond(), light.FlashesPerSecond(), zoom.FlashesPerSecond(),
                std::max({payLine.MostTransitionsInASecond(), light.MostTransitionsInASecond(),
                          zoom.MostTransitionsInASecond()})};
    }

    eng::MemorySettings store;
    eng::LogCapture quiet;
};

TEST_F(CalmEffectsTest, DefaultRatesAreTheMachinesOwn) {
    const Flashes lights = Measure(WinShowType::LightFlashing);
    const Flashes zoom = Measure(WinShowType::Zoom);
    std::printf("default flashes a second: pay line %.2f, light blinks %.2f, zoom pulses %.2f\n",
                lights.payLine, lights.light, zoom.zoom);
    EXPECT_NEAR(lights.payLine, 1.5f, 0.5f);  // the fade material's 1.5 pulses a second
    EXPECT_NEAR(lights.light, 2.0f, 0.5f);    // 0.25 s out, 0.25 s in
    EXPECT_NEAR(zoom.zoom, 3.3f, 0.5f);       // 0.15 s up, 0.15 s down
}

TEST_F(CalmEffectsTest, WithCalmerEffectsNothingFlashesThreeTimesASecond) {
    PlayerOptions::SetCalm(true);
    const Flashes lights = Measure(WinShowType::LightFlashing);
    const Flashes zoom = Measure(WinShowType::Zoom);
    std::printf("calm flashes a second: pay line %.2f, light blinks %.2f, zoom pulses %.2f\n",
                lights.payLine, lights.light, zoom.zoom);
    for (float f : {lights.payLine, lights.light, zoom.payLine, zoom.zoom}) {
        EXPECT_LT(f, 3.0f);
        EXPECT_NEAR(f, PlayerOptions::kCalmFlashesPerSecond, 0.2f);  // still shown, only calmer
    }
    // Not even three changes between bright and dark within any one second.
    EXPECT_LE(std::max(lights.mostTransitions, zoom.mostTransitions), 3);
}

TEST_F(CalmEffectsTest, CalmerEffectsKeepTheReelsSharp) {
    for (bool calm : {false, true}) {
        SCOPED_TRACE(calm);
        PlayerOptions::SetCalm(calm);
        MachineRig rig(AlwaysWins(WinShowType::JumpSymbols));
        rig.sc->SpinPress();
        rig.Step(30);  // mid-turn
        const float blur = rig.sc->foregroundBlurMaterial->GetFloat("_Size");
        if (calm)
            EXPECT_EQ(blur, 0.0f);
        else
            EXPECT_GT(blur, 0.0f);
        EXPECT_TRUE(rig.RunUntilIdle());
    }
}

}  // namespace
}  // namespace Sorvo
