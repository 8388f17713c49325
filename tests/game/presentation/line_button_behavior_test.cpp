// Line buttons keep the selected pay lines one run from the lowest number, one button (and one
// line) at a time.
#include "game/presentation/line_button_behavior.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/content/assets.h"
#include "engine/content/scene_manager.h"
#include "engine/core/world.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/services/log.h"
#include "engine/services/settings.h"
#include "game/audio/sound_master_controller.h"
#include "game/input/touch_pad_event_args.h"
#include "game/presentation/line_behavior.h"

namespace Sorvo {
namespace {

class LineButtonTest : public ::testing::Test {
protected:
    LineButtonTest() {
        for (int n = 1; n <= 5; ++n) {
            auto& lineObject = world.CreateObject("Line" + std::to_string(n));
            auto& line = lineObject.AddComponent<LineBehavior>();
            // A straight path of seven dots: two key dots with displays and five between them.
            line.dotSprite = std::make_shared<eng::Sprite>();
            for (float x : {0.0f, 12.0f}) {
                auto& key = world.CreateObject("Key", &lineObject.transform());
                key.transform().SetPosition({x, static_cast<float>(n), 0});
                key.AddComponent<eng::SpriteRenderer>();
                line.keyDots.emplace_back(&key.transform());
            }
            lines.push_back(&line);
            auto& b = world.CreateObject("Button" + std::to_string(n));
            auto& button = b.AddComponent<LineButtonBehavior>();
            button.number = n;
            button.line = lines.back();
            button.PressButtonDelegate.Add([this, n] { log.push_back("+" + std::to_string(n)); });
            button.UnPressButtonDelegate.Add([this, n] { log.push_back("-" + std::to_string(n)); });
            buttons.push_back(&button);
        }
    }

    void Touch(int n) { buttons[static_cast<size_t>(n - 1)]->PointerDown(&touch); }
    std::string Pressed() const {
        std::string s;
        for (auto* b : buttons) s += b->Pressed() ? '1' : '0';
        return s;
    }
    std::string Selected() const {
        std::string s;
        for (auto* l : lines) s += l->IsSelected() ? '1' : '0';
        return s;
    }

    // Per line: how many of its dots show.
    std::string Shown() const {
        std::string s;
        for (auto* l : lines) {
            int shown = 0;
            for (const auto& dot : l->dotList) shown += dot && dot->gameObject().activeSelf();
            s += std::to_string(shown);
        }
        return s;
    }
    void Seconds(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) world.Step(1.0f / 60.0f);
    }

    eng::World world;
    std::vector<LineBehavior*> lines;
    std::vector<LineButtonBehavior*> buttons;
    std::vector<std::string> log;
    TouchPadEventArgs touch;
};

TEST_F(LineButtonTest, TouchesKeepOneRunFromTheLowestNumber) {
    world.Step(1.0f / 60.0f);
    struct Row {
        int touched;
        std::vector<std::string> fired;
        const char* pressed;
    };
    // The rows share one state, so their order matters: touching 5 after the second row finds
    // button 1 already down, and +1 is missing from the log.
    const std::vector<Row> table = {
        {3, {"+3", "+1", "+2"}, "11100"},
        {2, {"-2", "-3"}, "10000"},
        {5, {"+5", "+2", "+3", "+4"}, "11111"},
        {1, {"-1", "-2", "-3", "-4", "-5"}, "00000"},
    };
    for (const Row& r : table) {
        SCOPED_TRACE("touch " + std::to_string(r.touched));
        log.clear();
        Touch(r.touched);
        EXPECT_EQ(log, r.fired);
        EXPECT_EQ(Pressed(), r.pressed);
        EXPECT_EQ(Selected(), r.pressed);  // the lines follow the buttons
    }
}

TEST_F(LineButtonTest, APressFromCodeChangesOnlyThatButtonAndIsSilent) {
    auto& soundObject = world.CreateObject("Sound");
    auto& source = soundObject.AddComponent<eng::AudioSource>();
    // The later check that nothing plays means something only if the source doesn't start by
    // itself.
    source.SetPlayOnAwake(false);
    auto& sound = soundObject.AddComponent<SoundMasterController>();
    sound.menuCheck = std::make_shared<eng::AudioClip>(std::vector<int16_t>(4410));  // 0.1 s
    world.Step(1.0f / 60.0f);

    buttons[3]->PointerDown(nullptr);
    EXPECT_EQ(Pressed(), "00010");  // a gap in the run is left as it is
    EXPECT_EQ(Selected(), "00010");
    EXPECT_FALSE(source.isPlaying());
    // Button 4 alone is down here, so touching 2 both fills in 1 and releases 4.
    Touch(2);
    EXPECT_EQ(Pressed(), "11000");
    EXPECT_TRUE(source.isPlaying());
}

TEST_F(LineButtonTest, APressBeforeTheButtonsStartReachesTheLinesAndBurnsThem) {
    // The slot controller selecting every line from its own start, ahead of the buttons' and the
    // lines' own.
    for (auto* b : buttons) b->PointerDown(nullptr);
    EXPECT_EQ(Selected(), "11111");
    EXPECT_EQ(Shown(), "33333");  // the first group of every line, within the press
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(Shown(), "66666");
    Touch(2);
    EXPECT_EQ(Selected(), "10000");
    EXPECT_EQ(Shown(), "60000");  // released lines hide at once
}

TEST_F(LineButtonTest, ATouchBurnsEachLineItSelectsOnceAndReleasingStopsTheBurn) {
    world.Step(1.0f / 60.0f);
    Touch(3);
    EXPECT_EQ(Shown(), "33300");
    world.Step(1.0f / 60.0f);
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(Shown(), "77700");  // drawn in, three dots a frame
    Seconds(1.6f);
    EXPECT_EQ(Shown(), "00000");  // and out again after 1.5 s
    Seconds(2);
    EXPECT_EQ(Shown(), "00000");  // once

    Touch(2);  // releases 2 and 3
    Touch(3);  // selects 2 and 3 again, burning them anew
    Touch(2);  // releases them in mid-burn: hidden at once, and they stay hidden
    EXPECT_EQ(Shown(), "00000");
    Seconds(4);
    EXPECT_EQ(Shown(), "00000");
}

// A machine that selects every line when it opens draws each of them in once.
TEST(LineButtonSceneTest, EveryLineSelectedAtTheMachinesStartBurns) {
    eng::Assets::SetRoot(SORVO_CONTENT_DIR);
    eng::SceneManager::LoadBuildList();
    eng::MemorySettings store;
    eng::SetSettings(&store);
    eng::LogCapture log;
    {
        eng::World world;
        eng::SceneManager::LoadScene(world, "FruitParty");
        world.Step(1.0f / 60.0f);
        auto lines = world.FindObjectsOfType<LineBehavior>();
        ASSERT_EQ(lines.size(), 20u);
        auto shown = [&] {
            int n = 0;
            for (auto* line : lines)
                for (const auto& dot : line->dotList) n += dot && dot->gameObject().activeSelf();
            return n;
        };
        size_t dots = 0;
        for (auto* line : lines) {
            EXPECT_TRUE(line->IsSelected());
            EXPECT_GT(line->dotList.size(), 3u);
            dots += line->dotList.size();
        }
        for (int i = 0; i < 60; ++i) world.Step(1.0f / 60.0f);
        EXPECT_EQ(static_cast<size_t>(shown()), dots);  // every line drawn in
        for (int i = 0; i < 4 * 60; ++i) world.Step(1.0f / 60.0f);
        EXPECT_EQ(shown(), 0);  // and out again
    }
    eng::SetSettings(nullptr);
    eng::SceneManager::SetBuildList({});
}

}  // namespace
}  // namespace Sorvo
