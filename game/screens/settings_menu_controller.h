#pragma once
// The settings window: music and sound toggles and the volume in steps of 0.1, shown as a row of
// bars. Nothing is held here: every change goes to the sound master, which stores it.
#include <memory>
#include <vector>

#include "game/windows/pop_ups_controller.h"

namespace eng {
class Button;
class Image;
struct Sprite;
}  // namespace eng

namespace Sorvo {

class SettingsMenuController : public PopUpsController {
public:
    using SpriteRef = std::shared_ptr<eng::Sprite>;

    eng::Ref<eng::Button> musicButton;
    SpriteRef musicButtonOnSprite, musicButtonOffSprite;
    eng::Ref<eng::Image> musicIcon;
    SpriteRef musicIconOnSprite, musicIconOffSprite;
    eng::Ref<eng::Button> soundButton;
    SpriteRef soundButtonOnSprite, soundButtonOffSprite;
    eng::Ref<eng::Image> soundIcon;
    SpriteRef soundIconOnSprite, soundIconOffSprite;
    static eng::Ref<SettingsMenuController> Instance;
    std::vector<eng::Ref<eng::Image>> volume;  // the bars, lowest first

    template <class F>
    void Fields(F& f) {
        f("musicButton", musicButton);
        f("musicButtonOnSprite", musicButtonOnSprite);
        f("musicButtonOffSprite", musicButtonOffSprite);
        f("musicIcon", musicIcon);
        f("musicIconOnSprite", musicIconOnSprite);
        f("musicIconOffSprite", musicIconOffSprite);
        f("soundButton", soundButton);
        f("soundButtonOnSprite", soundButtonOnSprite);
        f("soundButtonOffSprite", soundButtonOffSprite);
        f("soundIcon", soundIcon);
        f("soundIconOnSprite", soundIconOnSprite);
        f("soundIconOffSprite", soundIconOffSprite);
        f("volume", volume);
    }

    void Awake() override;
    // The switches, and the bars of the stored volume rather than the template's.
    void RefreshWindow() override;

    void MusikButton_Click();
    void SoundButton_Click();
    void SetMusicButtSprite(bool musicOn);
    void SetSoundButtSprite(bool soundOn);
    void SoundPlusButton_Click();
    void SoundMinusButton_Click();
    void SetSoundButtVolume(float soundVolume);
    void SetVolume(int count);
};

}  // namespace Sorvo
