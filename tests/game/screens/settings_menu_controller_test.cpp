// The settings window's volume bars and toggles, through a sound master.
#include "game/screens/settings_menu_controller.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/sprite.h"
#include "engine/services/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/audio/sound_master_controller.h"

namespace {

// Drives the settings window by its click handlers and checks both sides of each change: the value
// held by the sound master and the bars or sprite shown. The constructor creates the sound master
// before the window, adds ten volume bars and runs one step, so every test begins with a started
// window. Each bar stands for a tenth of the volume.
class SettingsMenuTest : public ::testing::Test {
protected:
    SettingsMenuTest() {
        sound = &world.CreateObject("Sound").AddComponent<Sorvo::SoundMasterController>();
        window = &world.CreateObject("Settings").AddComponent<Sorvo::SettingsMenuController>();
        for (int i = 0; i < 10; ++i)
            window->volume.emplace_back(&world.CreateObject("Bar").AddComponent<eng::Image>());
        world.Step(1.0f / 60);
    }
    int Bars() const {
        int shown = 0;
        // Counts active bars without regard to their order, so a volume of 0.4 should give 4.
        for (const auto& bar : window->volume) shown += bar->gameObject().activeSelf() ? 1 : 0;
        return shown;
    }

    // Declared before the world, so it is destroyed after it and still captures what the world's
    // objects log on their way out.
    eng::LogCapture log;
    eng::World world;
    Sorvo::SoundMasterController* sound;
    Sorvo::SettingsMenuController* window;
};

TEST_F(SettingsMenuTest, VolumeStepsByATenthAndStopsAtBothEnds) {
    sound->SetVolume(0.5f);
    window->SoundMinusButton_Click();
    EXPECT_FLOAT_EQ(sound->Volume(), 0.4f);
    EXPECT_EQ(Bars(), 4);
    EXPECT_TRUE(log.Contains("soundVol: 0.4 ; count: 4 ;s/vpl: 4"));

    // At the upper end another plus must leave the volume at 1 and all ten bars lit; the same
    // holds for minus at 0.
    sound->SetVolume(1);
    window->SoundPlusButton_Click();
    EXPECT_FLOAT_EQ(sound->Volume(), 1);
    EXPECT_EQ(Bars(), 10);
    sound->SetVolume(0);
    window->SoundMinusButton_Click();
    EXPECT_FLOAT_EQ(sound->Volume(), 0);
    EXPECT_EQ(Bars(), 0);
}

TEST_F(SettingsMenuTest, OpeningShowsTheStoredVolumeAndSwitches) {
    auto on = std::make_shared<eng::Sprite>(), off = std::make_shared<eng::Sprite>();
    eng::GameObject& toggle = world.CreateObject("Music");
    auto& image = toggle.AddComponent<eng::Image>();
    // The button sits on the same object as the image, whose sprite shows the state of the switch.
    window->musicButton = &toggle.AddComponent<eng::Button>();
    window->musicButtonOnSprite = on;
    window->musicButtonOffSprite = off;
    sound->SetVolume(0.3f);
    sound->SetMusicOn(false);
    // The window took its first step in the constructor, before the button and sprites were set,
    // so it has to be refreshed by hand.
    window->RefreshWindow();
    EXPECT_EQ(Bars(), 3);
    EXPECT_EQ(image.sprite, off);
    window->MusikButton_Click();
    EXPECT_TRUE(sound->MusicOn());
    EXPECT_EQ(image.sprite, on);
}

// Uses its own world because the fixture always adds a sound master. The bar starts active, and
// neither the refresh nor the three clicks may hide it.
TEST(SettingsMenuWithoutSoundTest, ButtonsWithoutASoundMasterLeaveTheWindowAsItIs) {
    eng::World world;
    auto& window = world.CreateObject("Settings").AddComponent<Sorvo::SettingsMenuController>();
    auto& bar = world.CreateObject("Bar").AddComponent<eng::Image>();
    window.volume.emplace_back(&bar);
    window.RefreshWindow();
    window.MusikButton_Click();
    window.SoundButton_Click();
    window.SoundMinusButton_Click();
    EXPECT_TRUE(bar.gameObject().activeSelf());
}

}  // namespace
