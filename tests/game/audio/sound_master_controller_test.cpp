// The sound master on the silent backend, which plays each clip for its length in frame time: the
// effects' timing and callbacks, the positional cap, the volume and the music's fades.
#include "game/audio/sound_master_controller.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/services/log.h"
#include "engine/services/settings.h"
#include "game/player/slot_player.h"

namespace Sorvo {
namespace {

// Runs the sound master in a small world stepped at 1/60 s, with real audio sources whose clips
// are silent samples, so that lengths in seconds turn into frame counts: 0.1 s is 4410 samples and
// six frames. The fixture wires the click, music and loop sources to the controller and then steps
// once to start it; the tests call the controller and read the sources back. The tests of the
// start fade at volume zero and of the stored switches build their own worlds, because their
// settings must be in place before that first step.
std::shared_ptr<eng::AudioClip> Clip(float seconds) {
    return std::make_shared<eng::AudioClip>(
        std::vector<int16_t>(static_cast<size_t>(seconds * 44100)));
}

class SoundMasterTest : public ::testing::Test {
protected:
    // The switch is a constructor argument because the controller must have it before the first
    // step starts it; a test body runs too late to choose it.
    explicit SoundMasterTest(bool musicOn = true) {
        eng::GameObject& g = world.CreateObject("SoundMaster");
        click = &g.AddComponent<eng::AudioSource>();
        click->SetPlayOnAwake(false);
        eng::GameObject& m = world.CreateObject("Music", &g.transform());
        music = &m.AddComponent<eng::AudioSource>();
        music->SetPlayOnAwake(false);
        music->SetLoop(true);
        eng::GameObject& l = world.CreateObject("Loop", &g.transform());
        loop = &l.AddComponent<eng::AudioSource>();
        loop->SetPlayOnAwake(false);
        sound = &g.AddComponent<SoundMasterController>();
        sound->aSbkg = music;
        sound->aSloop = loop;
        sound->menuClick = Clip(0.1f);
        sound->slotRotation = Clip(0.5f);
        sound->bkgMusic = Clip(30);
        sound->musicOn = musicOn;
        music->SetClip(sound->bkgMusic);
        // The sources and clips must all be assigned before this step. It also counts towards the
        // start fade, so test bodies begin one frame into it.
        Frames(1);  // starts
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(1.0f / 60.0f);
    }
    // Looks at root objects only, which is where the positional effects put their temporary
    // sources; the fixture's own sources sit on or under SoundMaster and are not counted.
    int TempObjects() const {
        int n = 0;
        for (eng::GameObject* r : world.roots()) n += r->name() == "AudioSourceAtPos" ? 1 : 0;
        return n;
    }

    eng::World world;
    eng::AudioSource *click = nullptr, *music = nullptr, *loop = nullptr;
    SoundMasterController* sound = nullptr;
};

TEST_F(SoundMasterTest, AnEffectPlaysAtOnceAndCallsBackWhenItEnds) {
    int calls = 0;
    sound->SoundPlayClick(0, [&] { ++calls; });
    EXPECT_TRUE(click->isPlaying());  // a delay of 0 plays in the calling frame
    // Five frames are 0.083 s, short of the clip's 0.1 s; the three after them bring it to 0.133
    // s, which leaves a margin for the frame in which the end is noticed.
    Frames(5);
    EXPECT_EQ(calls, 0);
    Frames(3);  // 0.1 s is six frames
    EXPECT_EQ(calls, 1);

    sound->SoundPlayClick(0.5f, [&] { ++calls; });
    Frames(25);
    EXPECT_FALSE(click->isPlaying());
    // The delay of 0.5 s is 30 frames and the clip lasts six more, so frame 35 falls in the narrow
    // span where the click is audible. Waiting a few frames longer would find it finished again.
    Frames(10);
    EXPECT_TRUE(click->isPlaying());
}

TEST_F(SoundMasterTest, WithSoundOffEffectsEndAtOnceWithoutTheirCallbacks) {
    sound->SetSoundOn(false);
    int calls = 0;
    sound->SoundPlayClick(0, [&] { ++calls; });
    sound->SoundPlayRotation(0, true, [&] { ++calls; });
    sound->SoundPlayClipAtPos(
        0, Clip(0.1f), [&] { ++calls; }, {}, 1);
    // Long enough for the 0.1 s clips to have ended and the 0.5 s one to have run its length, so a
    // callback that was merely late would be counted here.
    Frames(30);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(click->isPlaying());
    EXPECT_FALSE(loop->isPlaying());
    EXPECT_EQ(TempObjects(), 0);
}

TEST_F(SoundMasterTest, ALoopPlaysUntilStopped) {
    int calls = 0;
    sound->SoundPlayRotation(0, true, [&] { ++calls; });
    Frames(120);  // four times the clip
    EXPECT_TRUE(loop->isPlaying());
    EXPECT_EQ(calls, 0);
    // A loop has no end of its own, so its callback is tied to being stopped and has arrived once
    // the next step is done.
    sound->StopLoopClip();
    Frames(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(SoundMasterTest, SixPositionalEffectsMakeFiveSources) {
    int calls = 0;
    for (int i = 0; i < 6; ++i)
        sound->SoundPlayClipAtPos(
            0, Clip(0.2f), [&] { ++calls; }, {1.0f * i, 0, 0}, 0.5f);
    // All six calls come in the same frame, so no source has ended to make room. The sixth is
    // dropped along with its callback, which is why five calls are counted below, not six.
    EXPECT_EQ(sound->tempAudioSources.size(), 5u);
    EXPECT_EQ(TempObjects(), 5);
    EXPECT_FLOAT_EQ(sound->tempAudioSources[0]->volume(), 0.5f);
    // The 0.2 s clips last 12 frames; by frame 20 both the list and the temporary objects must be
    // gone, or the cap would stay used up and block later effects.
    Frames(20);
    EXPECT_EQ(calls, 5);
    EXPECT_TRUE(sound->tempAudioSources.empty());
    EXPECT_EQ(TempObjects(), 0);
}

TEST_F(SoundMasterTest, VolumeIsClampedAndApplied) {
    for (auto [asked, kept] :
         std::vector<std::pair<float, float>>{{1.7f, 1}, {-0.2f, 0}, {0.4f, 0.4f}}) {
        // The music is one frame into its start fade here, yet it takes the new volume at once.
        // The order of the values also shows that a volume of 0 can be left again.
        sound->SetVolume(asked);
        EXPECT_FLOAT_EQ(sound->Volume(), kept);
        EXPECT_FLOAT_EQ(loop->volume(), kept);
        EXPECT_FLOAT_EQ(music->volume(), kept);
    }
}

TEST_F(SoundMasterTest, MusicFadesInAtStart) {
    EXPECT_TRUE(music->isPlaying());
    Frames(105);  // 1.75 s: half way
    // The start fade climbs to 0.45 at the default volume, over 3.5 s or 210 frames, so half of it
    // is 0.225. The 120 frames that follow pass the end, and the level must then hold.
    EXPECT_NEAR(music->volume(), 0.225f, 0.02f);
    Frames(120);
    EXPECT_NEAR(music->volume(), 0.45f, 1e-4f);
}

TEST_F(SoundMasterTest, MusicSwitchedBackOnDuringItsFadeOutEndsUpPlaying) {
    // Lets the 210-frame start fade finish, so that the fade-out begins from a settled volume.
    Frames(240);
    sound->SetMusicOn(false);
    Frames(60);  // half way down
    EXPECT_TRUE(music->isPlaying());
    sound->SetMusicOn(true);
    // The interrupted fade-out had about 60 frames left. Waiting 300 frames goes past the moment
    // when it would have stopped the music, and past the end of the new fade-in, which rises to
    // the full volume and not to the 0.45 of the start.
    Frames(300);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_NEAR(music->volume(), 1.0f, 1e-4f);

    sound->SetMusicOn(false);
    Frames(130);  // a fade-out that runs its course stops the music
    EXPECT_FALSE(music->isPlaying());
}

class SoundMasterMusicOffTest : public SoundMasterTest {
protected:
    // The test framework builds fixtures without arguments, so starting with the music off takes a
    // class of its own.
    SoundMasterMusicOffTest() : SoundMasterTest(false) {}
};

TEST_F(SoundMasterMusicOffTest, MusicSwitchedOnFadesInToTheVolume) {
    Frames(130);
    EXPECT_FALSE(music->isPlaying());
    sound->SetVolume(0.8f);
    sound->SetMusicOn(true);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(music->clip(), sound->bkgMusic);
    EXPECT_LT(music->time(), 0.02f);  // from the start
    Frames(105);
    // This fade also takes 210 frames, so after 105 it is at half of the chosen 0.8.
    EXPECT_NEAR(music->volume(), 0.4f, 0.03f);
    Frames(120);
    EXPECT_NEAR(music->volume(), 0.8f, 1e-4f);
}

TEST(SoundMasterStartTest, AtVolumeZeroTheStartFadeStaysSilent) {
    eng::World world;
    eng::GameObject& g = world.CreateObject("SoundMaster");
    auto& music = world.CreateObject("Music", &g.transform()).AddComponent<eng::AudioSource>();
    music.SetPlayOnAwake(false);
    music.SetClip(Clip(30));
    auto& sound = g.AddComponent<SoundMasterController>();
    sound.aSbkg = &music;
    sound.volume = 0;
    // The 300 frames outlast the 210-frame fade, and the volume is compared exactly in each of
    // them, since a fade towards a fixed level would show in the middle even if it ended at 0.
    for (int i = 0; i < 300; ++i) {
        world.Step(1.0f / 60.0f);
        ASSERT_EQ(music.volume(), 0.0f) << "frame " << i;
    }
}

}  // namespace
}  // namespace Sorvo

namespace Sorvo {
namespace {

// The switches are stored while a saving player state exists, and a new scene starts with them.
TEST(SoundMasterPersistenceTest, SwitchesAreStoredAndRestored) {
    eng::MemorySettings store;
    eng::SetSettings(&store);
    // The player state and its saveData flag are set before the step that starts the controller,
    // because that is when the stored values are read or the defaults written. The returned
    // reference lives as long as the caller's world.
    auto scene = [](eng::World& world, bool saving) -> SoundMasterController& {
        world.CreateObject("Player").AddComponent<SlotPlayer>().saveData = saving;
        eng::GameObject& g = world.CreateObject("SoundMaster");
        g.AddComponent<eng::AudioSource>().SetPlayOnAwake(false);
        auto& sound = g.AddComponent<SoundMasterController>();
        world.Step(1.0f / 60.0f);
        return sound;
    };
    {
        eng::World world;
        SoundMasterController& sound = scene(world, true);
        // The fallback of -1 tells a missing key from a stored 0 or 1.
        EXPECT_EQ(store.GetInt("sv_soundon", -1), 1);  // defaults written when absent
        EXPECT_FLOAT_EQ(store.GetFloat("sv_volume", -1), 1.0f);
        sound.SetSoundOn(false);
        sound.SetMusicOn(false);
        sound.SetVolume(0.3f);
    }
    {
        eng::World world;
        SoundMasterController& sound = scene(world, true);
        EXPECT_FALSE(sound.SoundOn());
        EXPECT_FALSE(sound.MusicOn());
        EXPECT_FLOAT_EQ(sound.Volume(), 0.3f);
    }
    {
        eng::World world;  // a player state that does not save stores nothing
        SoundMasterController& sound = scene(world, false);
        // The store still says that sound is off, so finding it on shows that such a player state
        // does not read the store either.
        EXPECT_TRUE(sound.SoundOn());
        sound.SetVolume(0.9f);
        EXPECT_FLOAT_EQ(store.GetFloat("sv_volume", -1), 0.3f);
    }
    // The store is a local object known to the settings by pointer, so it is taken out before it
    // goes away.
    eng::SetSettings(nullptr);
}

// A volume edited by hand in the store is brought back into range and written back repaired;
// one that is no number takes the default, and a volume already in range is left as it is.
TEST(SoundMasterPersistenceTest, AStoredVolumeOutOfRangeIsRepaired) {
    // Negative infinity is the telling row: clamping would give 0, but a value that is not finite
    // counts as no number and gives the default of 1.
    const float inf = std::numeric_limits<float>::infinity();
    for (auto [stored, kept] : std::vector<std::pair<float, float>>{
             {7.5f, 1}, {-3, 0}, {inf, 1}, {-inf, 1}, {0.4f, 0.4f}}) {
        // Declared before the world, so it is destroyed after it and stays valid while the world's
        // objects are torn down.
        eng::MemorySettings store;
        eng::SetSettings(&store);
        store.SetFloat("sv_volume", stored);
        eng::LogCapture log;
        eng::World world;
        world.CreateObject("Player").AddComponent<SlotPlayer>().saveData = true;
        eng::GameObject& g = world.CreateObject("SoundMaster");
        g.AddComponent<eng::AudioSource>().SetPlayOnAwake(false);
        auto& sound = g.AddComponent<SoundMasterController>();
        world.Step(1.0f / 60.0f);
        EXPECT_FLOAT_EQ(sound.Volume(), kept) << stored;
        EXPECT_FLOAT_EQ(store.GetFloat("sv_volume", -1), kept) << stored;
        // A message is expected exactly when the value was changed, so a valid 0.4 must pass
        // without one.
        EXPECT_EQ(log.Contains("stored volume"), stored != kept) << stored;
        // NaN compares false with both ends of a range, so a plain clamp would let it through; the
        // call has to leave the volume where it was.
        sound.SetVolume(std::numeric_limits<float>::quiet_NaN());  // the buttons keep working
        EXPECT_FLOAT_EQ(sound.Volume(), kept) << stored;
    }
    eng::SetSettings(nullptr);
}

}  // namespace
}  // namespace Sorvo
