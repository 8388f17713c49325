/*
 * Links the settings buttons to the sound master and draws its state back. Each click handler
 * changes one value on the sound master, reads it back and passes the result to a setter for the
 * sprites or bars, so the window shows what was kept and not what was asked for. RefreshWindow
 * runs the same setters for all three values without changing any. Awake keeps one controller in
 * Instance.
 */
#include "game/screens/settings_menu_controller.h"

#include <cmath>
#include <sstream>

#include "engine/content/registry.h"
#include "engine/core/world.h"
#include "engine/services/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/scene_event.h"
#include "game/audio/sound_master_controller.h"
#include "game/common/instance.h"

namespace Sorvo {

SORVO_COMPONENT(Sorvo::SettingsMenuController)
SORVO_METHOD(Sorvo::SettingsMenuController, MusikButton_Click)
SORVO_METHOD(Sorvo::SettingsMenuController, SoundButton_Click)
SORVO_METHOD(Sorvo::SettingsMenuController, SoundPlusButton_Click)
SORVO_METHOD(Sorvo::SettingsMenuController, SoundMinusButton_Click)

eng::Ref<SettingsMenuController> SettingsMenuController::Instance;

namespace {

// The button's picture is the Image on its own object; a button without one is left alone.
void Show(const eng::Ref<eng::Button>& button, const std::shared_ptr<eng::Sprite>& sprite) {
    if (!button) return;
    if (auto* image = button->gameObject().GetComponent<eng::Image>()) image->sprite = sprite;
}

void Show(const eng::Ref<eng::Image>& image, const std::shared_ptr<eng::Sprite>& sprite) {
    if (image) image->sprite = sprite;
}

}  // namespace

void SettingsMenuController::Awake() {
    // With Instance already set to another controller, this one must return before the assignment
    // below, or Instance would point to an object marked for destruction.
    if (Instance && Instance.Get() != this) {
        world().Destroy(&gameObject());
        return;
    }
    Instance = this;
}

void SettingsMenuController::RefreshWindow() {
    WithInstance<SoundMasterController>([this](SoundMasterController& sound) {
        SetMusicButtSprite(sound.MusicOn());
        SetSoundButtSprite(sound.SoundOn());
        SetSoundButtVolume(sound.Volume());
    });
}

void SettingsMenuController::MusikButton_Click() {
    // Without a sound master there is no music to switch, so the toggle is skipped too.
    WithInstance<SoundMasterController>([this](SoundMasterController& sound) {
        sound.SetMusicOn(!sound.MusicOn());
        SetMusicButtSprite(sound.MusicOn());
    });
}

void SettingsMenuController::SoundButton_Click() {
    WithInstance<SoundMasterController>([this](SoundMasterController& sound) {
        sound.SetSoundOn(!sound.SoundOn());
        SetSoundButtSprite(sound.SoundOn());
    });
}

void SettingsMenuController::SetMusicButtSprite(bool musicOn) {
    Show(musicButton, musicOn ? musicButtonOnSprite : musicButtonOffSprite);
    Show(musicIcon, musicOn ? musicIconOnSprite : musicIconOffSprite);
}

void SettingsMenuController::SetSoundButtSprite(bool soundOn) {
    Show(soundButton, soundOn ? soundButtonOnSprite : soundButtonOffSprite);
    Show(soundIcon, soundOn ? soundIconOnSprite : soundIconOffSprite);
}

void SettingsMenuController::SoundPlusButton_Click() {
    WithInstance<SoundMasterController>([this](SoundMasterController& sound) {
        sound.SetVolume(sound.Volume() + 0.1f);
        SetSoundButtVolume(sound.Volume());
    });
}

void SettingsMenuController::SoundMinusButton_Click() {
    WithInstance<SoundMasterController>([this](SoundMasterController& sound) {
        sound.SetVolume(sound.Volume() - 0.1f);
        SetSoundButtVolume(sound.Volume());
    });
}

void SettingsMenuController::SetSoundButtVolume(float soundVolume) {
    // Without bars the share below would be a division by zero.
    if (volume.empty()) return;
    // Each bar stands for an equal share of the range 0 to 1. With 4 bars a share is 0.25, so
    // volume 0.5 lights 2 bars, and 0.625 gives 2.5, which rounds to 2.
    const float perBar = 1.0f / static_cast<float>(volume.size());
    const float bars = soundVolume / perBar;
    const int count = static_cast<int>(std::nearbyint(bars));  // halves to even
    std::ostringstream line;
    line << "soundVol: " << soundVolume << " ; count: " << count << " ;s/vpl: " << bars;
    eng::Log(line.str());
    SetVolume(count);
}

void SettingsMenuController::SetVolume(int count) {
    // A missing bar still takes up its place, so the others keep their levels. A count of 0 or
    // less turns the whole row off, and one past the end turns it on.
    for (size_t i = 0; i < volume.size(); ++i)
        if (volume[i]) volume[i]->gameObject().SetActive(static_cast<int>(i) < count);
}

}  // namespace Sorvo
