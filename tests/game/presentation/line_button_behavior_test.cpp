// Line buttons keep the selected pay lines one run from the lowest number, one button (and one
// line) at a time.
#include "game/presentation/line_button_behavior.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "game/audio/sound_master_controller.h"
#include "game/input/touch_pad_event_args.h"
#include "game/presentation/line_behavior.h"

namespace Sorvo {
namespace {

// Builds five lines and five buttons in a small world, wires each button to the line of the same
// number, and checks what a press does to both. A press enters through PointerDown, with event
// args for a touch and null for a call from code. The handlers write signed numbers to a shared
// log in firing order, while Pressed and Selected give the state as five digits, number 1 first.
// Comparing the two strings shows whether the lines follow their buttons.
class LineButtonTest : public ::testing::Test {
protected:
    LineButtonTest() {
        for (int n = 1; n <= 5; ++n) {
            auto& lineObject = world.CreateObject("Line" + std::to_string(n));
            lines.push_back(&lineObject.AddComponent<LineBehavior>());
            auto& b = world.CreateObject("Button" + std::to_string(n));
            auto& button = b.AddComponent<LineButtonBehavior>();
            button.number = n;
            button.line = lines.back();
            // n is captured by value, because the handlers run long after this loop has ended.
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

TEST_F(LineButtonTest, APressBeforeTheButtonsStartReachesTheLines) {
    // The slot controller selecting every line from its own start, ahead of the buttons'.
    for (auto* b : buttons) b->PointerDown(nullptr);
    EXPECT_EQ(Selected(), "11111");
    world.Step(1.0f / 60.0f);
    // Had the start dropped the earlier presses, this touch would give 11000 instead.
    Touch(2);
    EXPECT_EQ(Selected(), "10000");
}

}  // namespace
}  // namespace Sorvo
