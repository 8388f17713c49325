// The OpenAL backend on an OpenAL Soft loopback device, which mixes only when asked: each test
// renders the output itself, between the frames' Advance calls, and checks every sample of it.
// At the clip's rate and channel count, with float output, OpenAL Soft passes samples through
// unchanged, so a gap, a repeat or a jump shows as the first sample that differs.
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/openal/openal_audio.h"
#include "engine/content/assets.h"
#include "tests/engine/audio/wav_bytes.h"
#include "tests/support/temp_dir.h"

namespace eng {
namespace {

constexpr int kRate = 8000;
constexpr size_t kLongFrames = 6 * kRate;  // long enough to be streamed
constexpr size_t kShortFrames = kRate / 2;

// Neighbouring samples differ, so a slip by any number of frames shows.
int Pattern(size_t frame) {
    return static_cast<int>((frame * 7919 + 13) % 65536) - 32768;
}

std::vector<uint8_t> PatternWav(size_t frames) {
    std::vector<uint8_t> data;
    for (size_t i = 0; i < frames; ++i) {
        auto v = static_cast<uint16_t>(Pattern(i));
        data.insert(data.end(), {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)});
    }
    return testing_audio::Wav(1, 1, kRate, 16, data);
}

size_t OpenFiles() {
    size_t n = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
    return n;
}

class OpenAlStreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback"))
            GTEST_SKIP() << "OpenAL without loopback devices";
        testing_audio::WriteFile(dir_.File("music.wav"), PatternWav(kLongFrames));
        testing_audio::WriteFile(dir_.File("click.wav"), PatternWav(kShortFrames));
        std::string error;
        music_ = Assets::Load<AudioClip>(dir_.File("music.wav"), &error);
        click_ = Assets::Load<AudioClip>(dir_.File("click.wav"), &error);
        ASSERT_TRUE(music_ && click_) << error;
        StartBackend();
        voice_ = audio_->CreateVoice();
        ASSERT_NE(voice_, 0u);
    }

    void StartBackend() {
        audio_.reset();  // one context at a time
        auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
            alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        render_ = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
            alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        device_ = open(nullptr);
        ASSERT_TRUE(device_);
        const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                     ALC_MONO_SOFT,
                                     ALC_FORMAT_TYPE_SOFT,
                                     ALC_FLOAT_SOFT,
                                     ALC_FREQUENCY,
                                     kRate,
                                     0};
        std::string error;
        audio_ = CreateOpenAlAudio(device_, attributes, &error);
        ASSERT_TRUE(audio_) << error;
    }

    // Mixes `frames` frames in frames of 1/40 s, each followed by the backend's Advance unless
    // `advance` is false (a frame that takes that long).
    std::vector<int> Render(size_t frames, bool advance = true) {
        std::vector<float> out(frames);
        constexpr size_t kStep = kRate / 40;
        for (size_t at = 0; at < frames; at += kStep) {
            size_t n = std::min(kStep, frames - at);
            render_(device_, out.data() + at, static_cast<ALCsizei>(n));
            if (advance) audio_->Advance(voice_, static_cast<float>(n) / kRate);
        }
        std::vector<int> samples(frames);
        for (size_t i = 0; i < frames; ++i)
            samples[i] = static_cast<int>(std::lround(out[i] * 32768));
        return samples;
    }

    // Whether `out` holds the clip's frames from `first` on (wrapping after `clipFrames` when
    // `loops`, else silence after its end); otherwise where the first difference is.
    static testing::AssertionResult Holds(const std::vector<int>& out, size_t first,
                                          size_t clipFrames, bool loops) {
        for (size_t i = 0; i < out.size(); ++i) {
            size_t f = first + i;
            int want = loops ? Pattern(f % clipFrames) : (f < clipFrames ? Pattern(f) : 0);
            if (out[i] != want)
                return testing::AssertionFailure() << "output frame " << i << " is " << out[i]
                                                   << ", not clip frame " << f << "'s " << want;
        }
        return testing::AssertionSuccess();
    }

    float Time() const { return audio_->PlaybackTime(voice_); }

    testing_support::TempDir dir_;
    std::shared_ptr<AudioClip> music_, click_;
    std::unique_ptr<AudioBackend> audio_;
    ALCdevice* device_ = nullptr;
    LPALCRENDERSAMPLESSOFT render_ = nullptr;
    VoiceId voice_ = 0;
};

TEST_F(OpenAlStreamTest, LongClipLoopsSeamlesslyWithoutBeingDecodedWhole) {
    audio_->Play(voice_, *music_, /*loop=*/true, 1);
    const size_t played = 2 * kLongFrames + kLongFrames / 3;  // past the loop point twice
    EXPECT_TRUE(Holds(Render(played), 0, kLongFrames, true));
    EXPECT_TRUE(audio_->IsPlaying(voice_));
    EXPECT_NEAR(Time(), static_cast<float>(played % kLongFrames) / kRate, 1e-3f);
    EXPECT_FALSE(music_->samplesInMemory());
    EXPECT_FALSE(music_->buffer());
}

TEST_F(OpenAlStreamTest, PlaysToTheEndOnceAndRestartsFromTheBeginning) {
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        audio_->Play(voice_, *music_, false, 1);
        EXPECT_FLOAT_EQ(Time(), 0);
        EXPECT_TRUE(Holds(Render(kLongFrames - kRate), 0, kLongFrames, false));
        EXPECT_NEAR(Time(), 5.0f, 1e-3f);
        EXPECT_TRUE(audio_->IsPlaying(voice_));
        EXPECT_TRUE(Holds(Render(2 * kRate), kLongFrames - kRate, kLongFrames, false));
        EXPECT_FALSE(audio_->IsPlaying(voice_));
        EXPECT_FLOAT_EQ(Time(), 0);
    }
    // Stopped halfway, it starts from the beginning again too.
    audio_->Play(voice_, *music_, true, 1);
    Render(kRate);
    audio_->Stop(voice_);
    EXPECT_FALSE(audio_->IsPlaying(voice_));
    EXPECT_TRUE(Holds(Render(kRate / 2), kLongFrames, kLongFrames, false));  // silence
    audio_->Play(voice_, *music_, true, 1);
    EXPECT_TRUE(Holds(Render(kRate), 0, kLongFrames, true));
}

TEST_F(OpenAlStreamTest, ResumesWhereItWasAfterRunningDry) {
    audio_->Play(voice_, *music_, true, 1);
    Render(kRate);
    // Two seconds without a frame: the queued second plays, then the source runs dry.
    std::vector<int> stalled = Render(2 * kRate, /*advance=*/false);
    EXPECT_TRUE(Holds({stalled.begin(), stalled.begin() + kRate}, kRate, kLongFrames, true));
    EXPECT_TRUE(std::all_of(stalled.begin() + kRate, stalled.end(), [](int s) { return s == 0; }));
    EXPECT_TRUE(audio_->IsPlaying(voice_));  // it should be, and will be at the next frame
    EXPECT_NEAR(Time(), 2.0f, 1e-3f);
    audio_->Advance(voice_, 1.0f / 40);
    EXPECT_TRUE(Holds(Render(kLongFrames), 2 * kRate, kLongFrames, true));
}

TEST_F(OpenAlStreamTest, LoopSwitchedWhilePlayingTakesEffectAtTheEnd) {
    // Off with the next pass's start already queued: the end is the end.
    audio_->Play(voice_, *music_, true, 1);
    EXPECT_TRUE(Holds(Render(kLongFrames - kRate / 2), 0, kLongFrames, true));
    audio_->SetLoop(voice_, false);
    EXPECT_TRUE(Holds(Render(kRate), kLongFrames - kRate / 2, kLongFrames, false));
    EXPECT_FALSE(audio_->IsPlaying(voice_));

    // On with the end already queued: it carries on into the next pass.
    audio_->Play(voice_, *music_, false, 1);
    EXPECT_TRUE(Holds(Render(kLongFrames - kRate / 2), 0, kLongFrames, false));
    audio_->SetLoop(voice_, true);
    EXPECT_TRUE(Holds(Render(2 * kRate), kLongFrames - kRate / 2, kLongFrames, true));
    EXPECT_TRUE(audio_->IsPlaying(voice_));
}

TEST_F(OpenAlStreamTest, ShortClipIsUploadedOnceAndDecodedAgainForANewDevice) {
    for (int device = 0; device < 2; ++device) {
        SCOPED_TRACE(device);
        if (device == 1) {
            StartBackend();
            voice_ = audio_->CreateVoice();
        }
        for (int play = 0; play < 2; ++play) {
            audio_->Play(voice_, *click_, false, 1);
            EXPECT_FALSE(click_->samplesInMemory());  // OpenAL holds the copy
            EXPECT_TRUE(Holds(Render(kRate), 0, kShortFrames, false));
        }
    }
}

TEST_F(OpenAlStreamTest, DestroyingTheVoiceOrTheBackendFreesBuffersAndFile) {
    const size_t files = OpenFiles();
    audio_->Play(voice_, *music_, true, 1);
    Render(kRate);
    EXPECT_EQ(OpenFiles(), files + 1);  // the stream's own
    audio_->DestroyVoice(voice_);
    EXPECT_EQ(OpenFiles(), files);
    for (ALuint name = 1; name < 64; ++name) EXPECT_FALSE(alIsBuffer(name)) << name;

    voice_ = audio_->CreateVoice();
    audio_->Play(voice_, *music_, true, 1);
    EXPECT_EQ(OpenFiles(), files + 1);
    audio_.reset();
    EXPECT_EQ(OpenFiles(), files);
}

}  // namespace
}  // namespace eng
