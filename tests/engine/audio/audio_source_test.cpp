/*
 * Checks when an AudioSource counts as playing, where its time stands, and how looping, enabling
 * and volume affect it. Playback on the silent backend advances with world.Step, so the tests
 * measure clip lengths in frames of 1/60 s.
 */
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_clip.h"
#include "engine/core/world.h"

namespace eng {
namespace {

// One channel at 1000 Hz, so a sample lasts a millisecond: 0.25 s gives 250 samples.
std::shared_ptr<AudioClip> ClipOfSeconds(float seconds) {
    return std::make_shared<AudioClip>(std::vector<int16_t>(static_cast<size_t>(seconds * 1000)), 1,
                                       1000);
}

class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest() { StopAudio(); }  // every test on a fresh silent backend
    AudioSource& Source(std::shared_ptr<AudioClip> clip, bool playOnAwake = false) {
        // The object stays staged until its clip and play-on-awake flag are set, because
        // activation is what starts a play-on-awake source.
        GameObject& g = world.CreateStagedObject("Speaker");
        auto& s = g.AddComponent<AudioSource>();
        s.SetClip(std::move(clip));
        s.SetPlayOnAwake(playOnAwake);
        world.Activate(g);
        return s;
    }
    // Frames until the source falls silent, at most `limit`.
    int FramesUntilSilent(AudioSource& s, int limit = 1000) {
        int n = 0;
        // The limit ends the loop for a looping source, which does not fall silent by itself.
        while (s.isPlaying() && n < limit) {
            world.Step(1.0f / 60.0f);
            ++n;
        }
        return n;
    }
    World world;
};

TEST_F(AudioSourceTest, SilentBackendPlaysForTheClipsLengthInFrameTime) {
    EXPECT_STREQ(Audio().name(), "silent");
    AudioSource& s = Source(ClipOfSeconds(1.0f));
    EXPECT_FALSE(s.isPlaying());
    s.Play();
    EXPECT_TRUE(s.isPlaying());  // at once, in the frame that started it
    EXPECT_EQ(FramesUntilSilent(s), 60);
    // Once the clip has ended the time reads 0, not the clip's length.
    EXPECT_FLOAT_EQ(s.time(), 0);

    // Playing again starts from the beginning; stopping ends it at once.
    s.Play();
    for (int i = 0; i < 30; ++i) world.Step(1.0f / 60.0f);
    EXPECT_NEAR(s.time(), 0.5f, 1e-4f);
    s.Play();
    EXPECT_FLOAT_EQ(s.time(), 0);
    EXPECT_EQ(FramesUntilSilent(s), 60);
    s.Play();
    s.Stop();
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, LoopingPlaysUntilStoppedOrTurnedOff) {
    AudioSource& s = Source(ClipOfSeconds(0.25f));
    s.SetLoop(true);
    s.Play();
    // A pass of 0.25 s takes 15 frames, so 200 frames cover 13 passes and 5 frames of the next.
    // About 10 frames then remain once looping is off, within the bound of 15 below.
    EXPECT_EQ(FramesUntilSilent(s, 200), 200);
    s.SetLoop(false);  // the current pass is the last
    int n = FramesUntilSilent(s);
    EXPECT_GT(n, 0);
    EXPECT_LE(n, 15);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenEnabledAndDisablingStops) {
    AudioSource& s = Source(ClipOfSeconds(2.0f), true);
    EXPECT_TRUE(s.isPlaying());
    s.gameObject().SetActive(false);
    EXPECT_FALSE(s.isPlaying());
    s.gameObject().SetActive(true);  // enabled again: plays from the start
    EXPECT_TRUE(s.isPlaying());
    EXPECT_FLOAT_EQ(s.time(), 0);
}

TEST_F(AudioSourceTest, NoClipOrAnEmptyOneNeverPlaysAndVolumeIsClamped) {
    AudioSource& none = Source(nullptr);
    none.Play();
    EXPECT_FALSE(none.isPlaying());
    // A default-made clip has no samples, so there is nothing to play even though a clip is set.
    AudioSource& empty = Source(std::make_shared<AudioClip>());
    empty.Play();
    EXPECT_FALSE(empty.isPlaying());
    empty.SetVolume(1.7f);
    EXPECT_EQ(empty.volume(), 1.0f);
    empty.SetVolume(-0.2f);
    EXPECT_EQ(empty.volume(), 0.0f);
}

}  // namespace
}  // namespace eng
