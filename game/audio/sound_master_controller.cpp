/*
 * Plays effects and background music on shared and temporary sources. Effect requests start
 * coroutines that wait out a delay, play, wait for the source to fall silent and then call back;
 * one-shot effects share one source, so a new request replaces the clip of the one before. Music
 * is faded by tweens on this object, numbered so that an outdated fade-out cannot stop it. Awake
 * settles which instance stays before Start loads the stored switches and volume.
 */
#include "game/audio/sound_master_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/content/registry.h"
#include "engine/core/math.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/services/log.h"
#include "engine/services/settings.h"
#include "game/common/instance.h"
#include "game/player/slot_player.h"
#include "game/tween/simple_tween.h"

namespace Sorvo {

SORVO_COMPONENT(Sorvo::SoundMasterController)

eng::Ref<SoundMasterController> SoundMasterController::Instance;

namespace {
constexpr float kStartFadeLevel = 0.45f;
constexpr float kFadeInTime = 3.5f;
constexpr float kFadeOutTime = 2;

// The switches are stored only while a player state exists and saves; otherwise every start uses
// the component's own values.
bool PlayerSaves() {
    return WithInstance<SlotPlayer>([](SlotPlayer& p) { return p.SaveData(); }, false);
}
// A volume in 0 ... 1; a value that is no number (NaN, infinite) gives `fallback` instead, since
// clamping NaN leaves NaN.
float VolumeFrom(float value, float fallback) {
    // The fallback is clamped too, because SetVolume passes the current volume, which content can
    // set outside the range.
    return std::isfinite(value) ? eng::Clamp01(value) : eng::Clamp01(fallback);
}
}  // namespace

void SoundMasterController::Awake() {
    if (Instance && Instance.Get() != this) {
        // A second instance takes its whole game object with it, not just this component.
        world().Destroy(&gameObject());
        return;
    }
    Instance = this;
}

void SoundMasterController::Start() {
    if (Instance.Get() != this) return;
    if (PlayerSaves()) {
        eng::SettingsStore& s = eng::Settings();
        // Missing keys are seeded first, so the reads below find a value: the switches from this
        // component's fields, the volume from 1.
        if (!s.HasKey(saveNameSound)) s.SetInt(saveNameSound, soundOn ? 1 : 0);
        if (!s.HasKey(saveNameMusic)) s.SetInt(saveNameMusic, musicOn ? 1 : 0);
        if (!s.HasKey(saveNameVolume)) s.SetFloat(saveNameVolume, 1.0f);
        soundOn = s.GetInt(saveNameSound) > 0;
        musicOn = s.GetInt(saveNameMusic) > 0;
        // A store edited by hand must not push the sources outside their range; what is kept is
        // written back, so the store is repaired too.
        const float stored = s.GetFloat(saveNameVolume, 1.0f);
        volume = VolumeFrom(stored, 1.0f);
        // A stored 1.7 becomes 1 and a stored NaN also becomes 1; both differ from what was read,
        // so both are logged and written back.
        if (!(volume == stored)) {
            eng::LogWarning("SoundMaster: the stored volume " + eng::FormatFloat(stored) +
                            " is out of range; " + eng::FormatFloat(volume) + " is kept");
            s.SetFloat(saveNameVolume, volume);
        }
    }
    tempAudioSources.clear();
    PlayBkgMusik(musicOn);
    ApplyVolume();
}

void SoundMasterController::Persist(const std::string& key, int value) const {
    if (PlayerSaves()) eng::Settings().SetInt(key, value);
}

void SoundMasterController::Persist(const std::string& key, float value) const {
    if (PlayerSaves()) eng::Settings().SetFloat(key, value);
}

void SoundMasterController::SetSoundOn(bool on) {
    soundOn = on;
    Persist(saveNameSound, on ? 1 : 0);
}

void SoundMasterController::SetMusicOn(bool on) {
    // Compared before the assignment, so setting the same value again stores it but does not
    // disturb a running fade.
    const bool changed = musicOn != on;
    musicOn = on;
    Persist(saveNameMusic, on ? 1 : 0);
    if (changed) UpdateLevelBkgMusik();
}

void SoundMasterController::SetVolume(float value) {
    // A value that is not finite keeps the current volume. The field must be set before
    // ApplyVolume, which reads it.
    volume = VolumeFrom(value, volume);
    Persist(saveNameVolume, volume);
    ApplyVolume();
}

void SoundMasterController::SoundPlayClick(float playDelay, CallBack callBack) {
    StartCoroutine(PlayClip(playDelay, menuClick, std::move(callBack)));
}
void SoundMasterController::SoundPlayPopUp(float playDelay, CallBack callBack) {
    StartCoroutine(PlayClip(playDelay, menuPopup, std::move(callBack)));
}
void SoundMasterController::SoundPlayCheck(float playDelay, CallBack callBack) {
    StartCoroutine(PlayClip(playDelay, menuCheck, std::move(callBack)));
}
void SoundMasterController::SoundPlayScreenChange(float playDelay, CallBack callBack) {
    StartCoroutine(PlayClip(playDelay, screenChange, std::move(callBack)));
}
void SoundMasterController::SoundPlayWinCoins(float playDelay, CallBack callBack) {
    StartCoroutine(PlayClip(playDelay, winCoins, std::move(callBack)));
}
void SoundMasterController::SoundPlayRotation(float playDelay, bool loop, CallBack callBack) {
    StartCoroutine(PlayLoopClip(playDelay, loop, slotRotation, std::move(callBack)));
}
void SoundMasterController::SoundPlaySlotLoose(float playDelay, bool loop, CallBack callBack) {
    StartCoroutine(PlayLoopClip(playDelay, loop, slotLoose, std::move(callBack)));
}
void SoundMasterController::SoundPlayClipAtPos(float playDelay, Clip aC, CallBack callBack,
                                               eng::Vec3 pos, float volumeK) {
    StartCoroutine(PlayClipAtPoint(playDelay, std::move(aC), std::move(callBack), pos, volumeK));
}

// Waits whole frames until the delay is covered: 0.25 s at 0.1 s a frame takes three waits, ending
// at 0.3 s.
eng::Coroutine SoundMasterController::Delay(float playDelay) {
    // A delay of 0 plays in the calling frame.
    for (float elapsed = 0; elapsed < playDelay; elapsed += eng::Time::deltaTime()) co_await wff;
}

eng::Coroutine SoundMasterController::PlayClip(float playDelay, Clip aC, CallBack callBack) {
    // Tested once, before the delay, so switching the sound off while a request waits does not
    // cancel it.
    if (!soundOn) co_return;
    if (!aSclick) aSclick = gameObject().GetComponent<eng::AudioSource>();
    co_await Delay(playDelay);
    // The source is looked up again after the delay because it may be gone by then. Without a
    // source or clip nothing new is played, yet the callback still runs.
    if (eng::AudioSource* source = aSclick.Get(); source && aC) {
        source->SetClip(aC);
        source->Play();
    }
    // Whichever clip the shared source plays now: a later effect ends this one's wait too.
    while (aSclick && aSclick->isPlaying()) co_await wff;
    if (callBack) callBack();
}

eng::Coroutine SoundMasterController::PlayLoopClip(float playDelay, bool loop, Clip aC,
                                                   CallBack callBack) {
    if (!soundOn) co_return;
    if (!aSloop) aSloop = gameObject().GetComponent<eng::AudioSource>();
    co_await Delay(playDelay);
    if (eng::AudioSource* source = aSloop.Get(); source && aC) {
        source->SetClip(aC);
        // Set on each play, since the source keeps the flag of the request before. With loop on,
        // the wait below lasts until the source is stopped, and the callback comes only then.
        source->SetLoop(loop);
        source->Play();
    }
    while (aSloop && aSloop->isPlaying()) co_await wff;
    if (callBack) callBack();
}

eng::Coroutine SoundMasterController::PlayClipAtPoint(float playDelay, Clip aC, CallBack callBack,
                                                      eng::Vec3 pos, float volumeK) {
    auto& temps = tempAudioSources;
    // Entries whose source no longer exists are dropped first, so they do not count towards the
    // cap: five entries with one dead leave room for one more at a cap of 5.
    temps.erase(std::remove_if(temps.begin(), temps.end(), [](const auto& s) { return !s; }),
                temps.end());
    if (!soundOn || static_cast<int>(temps.size()) >= audioSoucesMaxCount) co_return;
    eng::Ref<eng::AudioSource> source = CreateASAtPos(pos);
    // Listed before the delay, so requests still waiting to play also take up a place under the
    // cap.
    temps.push_back(source);
    source->SetVolume(volume * volumeK);
    co_await Delay(playDelay);
    if (source && aC) {
        source->SetClip(aC);
        source->Play();
    }
    while (source && source->isPlaying()) co_await wff;
    auto& after = tempAudioSources;  // the list may have moved while this sequence waited
    // The place is given up and the temporary object destroyed before the callback runs, so a
    // callback that asks for another positional sound is not refused because of this one.
    after.erase(std::remove(after.begin(), after.end(), source), after.end());
    if (source) world().Destroy(&source->gameObject());
    if (callBack) callBack();
}

eng::AudioSource* SoundMasterController::CreateASAtPos(eng::Vec3 pos) {
    eng::GameObject& g = world().CreateObject("AudioSourceAtPos");
    g.transform().SetPosition(pos);
    auto& source = g.AddComponent<eng::AudioSource>();
    // PlayClipAtPoint starts the source itself once the clip is set and the delay is over.
    source.SetPlayOnAwake(false);
    return &source;
}

void SoundMasterController::StopLoopClip() {
    // Stopping the source also ends the wait in PlayLoopClip, whose callback then runs.
    if (aSloop) aSloop->Stop();
}

void SoundMasterController::FadeMusic(float from, float to, float time) {
    const unsigned fade = ++musicFade_;
    fadingOut_ = to <= 0;
    // The tween callbacks hold references instead of raw pointers, so they can tell when the
    // source or this component has gone before the fade ends.
    eng::Ref<eng::AudioSource> music = aSbkg;
    auto& tween = SimpleTween::Value(&gameObject(), from, to, time).SetOnUpdate([music](float v) {
        if (music) music->SetVolume(v);
    });
    if (!fadingOut_) return;
    eng::Ref<SoundMasterController> self = this;
    // If fade 3 goes to silence and fade 4 starts before it completes, the callback of 3 finds 4
    // in musicFade_ and leaves the music playing. When this component is gone there is no number
    // to compare, and the music is stopped.
    tween.AddCompleteCallBack([self, music, fade] {
        // Music switched on again during the fade took over; stopping now would leave it silent.
        if (self && self->musicFade_ != fade) return;
        if (music) music->Stop();
    });
}

void SoundMasterController::PlayBkgMusik(bool play) {
    eng::AudioSource* music = aSbkg.Get();
    if (!music) return;
    if (play) {
        // Music that is already playing is left as it is, neither restarted nor faded in again.
        if (music->isPlaying()) return;
        music->SetVolume(0);
        music->Play();
        // Never louder than the player's volume: at 0 the music stays silent.
        FadeMusic(0, std::min(kStartFadeLevel, volume), kFadeInTime);
    } else {
        FadeMusic(kStartFadeLevel, 0, kFadeOutTime);
    }
}

void SoundMasterController::UpdateLevelBkgMusik() {
    eng::AudioSource* music = aSbkg.Get();
    // Stopping the old track makes isPlaying false below, so a changed clip starts from silence
    // when music is on.
    if (music && music->clip() != bkgMusic) {
        music->Stop();
        music->SetClip(bkgMusic);
    }
    // Ends earlier tweens on this object, so that an old fade does not go on writing the volume
    // against the new one.
    SimpleTween::Cancel(&gameObject(), true);
    if (!music) return;
    if (musicOn) {
        // Stopped music starts from silence, music on its way out is turned round, and music
        // playing normally is left alone. If a fade-out has fallen from 0.8 to 0.3, the new fade
        // runs from 0.3 back to 0.8 without a jump.
        if (!music->isPlaying()) {
            music->SetVolume(0);
            music->Play();
            FadeMusic(0, volume, kFadeInTime);
        } else if (fadingOut_) {
            FadeMusic(music->volume(), volume, kFadeInTime);  // back up from where it had fallen
        }
    } else if (music->isPlaying()) {
        FadeMusic(volume, 0, kFadeOutTime);
    }
}

void SoundMasterController::ApplyVolume() {
    // The effect references may name the same source, which is then set twice to the same value.
    for (auto* source : {aSclick.Get(), aSbkg.Get(), aSloop.Get()})
        if (source) source->SetVolume(volume);
    for (const auto& source : tempAudioSources)
        if (source) source->SetVolume(volume);
}

}  // namespace Sorvo
