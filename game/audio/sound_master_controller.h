#pragma once
// The game's one audio component: three sources (one-shot effects, background music, looping
// effects), the effect clips, the sound and music switches and the master volume, which it keeps
// in the settings store while the player state saves. Effects are asked for by name with an
// optional delay and an optional callback when the sound has finished; music fades in and out;
// a clip can also play on a temporary source at a world position, with a cap on how many exist.
//
// Every request runs as a frame-driven sequence on this component and returns at once. With sound
// off, effect requests end at once without their callbacks; music follows only the music switch.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/coroutine.h"
#include "engine/core/object.h"

namespace eng {
class AudioClip;
class AudioSource;
}  // namespace eng

namespace Sorvo {

class SoundMasterController : public eng::Component {
public:
    using Clip = std::shared_ptr<eng::AudioClip>;
    using CallBack = std::function<void()>;

    bool soundOn = true;
    bool musicOn = true;
    float volume = 1;  // 0 ... 1
    static eng::Ref<SoundMasterController> Instance;
    eng::Ref<eng::AudioSource> aSclick;  // one-shot effects; none: the source on this object
    eng::Ref<eng::AudioSource> aSbkg;    // background music
    eng::Ref<eng::AudioSource> aSloop;   // looping effects; none: the source on this object
    Clip menuClick;
    Clip menuPopup;
    Clip menuCheck;
    Clip screenChange;
    Clip bkgMusic;
    Clip winCoins;
    Clip slotRotation;
    Clip slotLoose;
    eng::EndOfFrame wff;  // the one wait every sound sequence uses
    std::string saveNameSound = "sv_soundon";
    std::string saveNameMusic = "sv_musicon";
    std::string saveNameVolume = "sv_volume";
    std::vector<eng::Ref<eng::AudioSource>> tempAudioSources;  // positional sources alive now
    int audioSoucesMaxCount = 5;

    template <class F>
    void Fields(F& f) {
        f("soundOn", soundOn);
        f("musicOn", musicOn);
        f("volume", volume);
        f("aSclick", aSclick);
        f("aSbkg", aSbkg);
        f("aSloop", aSloop);
        f("menuClick", menuClick);
        f("menuPopup", menuPopup);
        f("menuCheck", menuCheck);
        f("screenChange", screenChange);
        f("bkgMusic", bkgMusic);
        f("winCoins", winCoins);
        f("slotRotation", slotRotation);
        f("slotLoose", slotLoose);
        f("saveNameSound", saveNameSound);
        f("saveNameMusic", saveNameMusic);
        f("saveNameVolume", saveNameVolume);
        f("audioSoucesMaxCount", audioSoucesMaxCount);
    }

    void Awake() override;
    void Start() override;

    // Properties; each change is stored while the player state saves.
    bool SoundOn() const { return soundOn; }
    void SetSoundOn(bool on);  // affects sounds started later only
    bool MusicOn() const { return musicOn; }
    void SetMusicOn(bool on);  // a change brings the music in line (UpdateLevelBkgMusik)
    float Volume() const { return volume; }
    void SetVolume(float value);  // clamped to 0 ... 1, then applied to every source

    void SoundPlayClick(float playDelay, CallBack callBack);
    void SoundPlayPopUp(float playDelay, CallBack callBack);
    void SoundPlayCheck(float playDelay, CallBack callBack);
    void SoundPlayScreenChange(float playDelay, CallBack callBack);
    void SoundPlayWinCoins(float playDelay, CallBack callBack);
    void SoundPlayRotation(float playDelay, bool loop, CallBack callBack);
    void SoundPlaySlotLoose(float playDelay, bool loop, CallBack callBack);
    void SoundPlayClipAtPos(float playDelay, Clip aC, CallBack callBack, eng::Vec3 pos,
                            float volumeK);

    void StopLoopClip();
    void PlayBkgMusik(bool play);
    void UpdateLevelBkgMusik();
    void ApplyVolume();
    eng::AudioSource* CreateASAtPos(eng::Vec3 pos);

    // The three sequences behind the effect operations.
    eng::Coroutine PlayClip(float playDelay, Clip aC, CallBack callBack);
    eng::Coroutine PlayLoopClip(float playDelay, bool loop, Clip aC, CallBack callBack);
    eng::Coroutine PlayClipAtPoint(float playDelay, Clip aC, CallBack callBack, eng::Vec3 pos,
                                   float volumeK);

private:
    // Fades the music source from `from` to `to`; a fade to silence stops it at the end unless a
    // later fade has taken over by then.
    void FadeMusic(float from, float to, float time);
    eng::Coroutine Delay(float playDelay);
    void Persist(const std::string& key, int value) const;
    void Persist(const std::string& key, float value) const;

    unsigned musicFade_ = 0;  // number of the latest fade
    bool fadingOut_ = false;  // the latest fade goes to silence
};

}  // namespace Sorvo
