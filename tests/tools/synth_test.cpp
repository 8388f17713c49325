/*
 * Checks the WAV encoder byte by byte and the rendered sound bank sample by sample. The encoder
 * tests pass in short float buffers and read header and samples back through little-endian
 * helpers. The sound tests share one set of sounds, rendered from the recipes on first use and
 * kept until the process ends, so the first test to ask pays for the rendering. The last test
 * takes that set as its reference and renders every recipe again. Channels are interleaved
 * throughout: a frame is one sample per channel.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/synth/sound_bank.h"
#include "tools/synth/wav_writer.h"

namespace {

// Lowest byte first: 68, 172, 0, 0 reads as 68 + 172 * 256 = 44100. The top byte is cast before
// its shift because as an int a value from 128 up would run into the sign bit. The caller makes
// sure four bytes are there.
std::uint32_t ReadU32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// The cast brings back the sign: bytes 1 and 128 make 32769, which becomes -32767.
std::int16_t ReadI16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::int16_t>(b[at] | b[at + 1] << 8);
}

std::string ReadTag(const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::string(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at) + 4);
}

TEST(SynthWavTest, HeaderSizesMatchTheData) {
    struct Case {
        int channels;
        std::size_t samples;
    };
    // The sample count covers all channels together, so 88200 in stereo is one second. The empty
    // case has to give a bare header.
    for (const Case c : {Case{1, 0}, Case{1, 3}, Case{2, 6}, Case{2, 88200}}) {
        SCOPED_TRACE(std::to_string(c.channels) + " channels, " + std::to_string(c.samples));
        const std::vector<std::uint8_t> wav =
            synth::EncodeWav(std::vector<float>(c.samples, 0.25f), c.channels, 44100);
        // Stops the case on a wrong size, since the reads below index the bytes unchecked. Three
        // mono samples make 44 + 6 = 50 bytes.
        ASSERT_EQ(wav.size(), 44 + 2 * c.samples);
        EXPECT_EQ(ReadTag(wav, 0), "RIFF");
        // The RIFF size leaves out its own tag and size field, 8 bytes: 42 for a file of 50.
        EXPECT_EQ(ReadU32(wav, 4), wav.size() - 8);
        EXPECT_EQ(ReadTag(wav, 8), "WAVE");
        EXPECT_EQ(ReadTag(wav, 12), "fmt ");
        EXPECT_EQ(ReadU32(wav, 16), 16u);
        EXPECT_EQ(ReadI16(wav, 20), 1);  // PCM
        EXPECT_EQ(ReadI16(wav, 22), c.channels);
        EXPECT_EQ(ReadU32(wav, 24), 44100u);
        // Bytes per second: 44100 * 2 * 2 = 176400 in stereo.
        EXPECT_EQ(ReadU32(wav, 28), 44100u * 2 * static_cast<std::uint32_t>(c.channels));
        EXPECT_EQ(ReadI16(wav, 32), 2 * c.channels);
        EXPECT_EQ(ReadI16(wav, 34), 16);
        EXPECT_EQ(ReadTag(wav, 36), "data");
        EXPECT_EQ(ReadU32(wav, 40), 2 * c.samples);
    }
}

TEST(SynthWavTest, SamplesAreClampedToSixteenBits) {
    const std::vector<std::uint8_t> wav =
        synth::EncodeWav({1.0f, -1.0f, 3.0f, -3.0f, 0.5f, 0.0f}, 1, 44100);
    // The scale is 32767 on both sides, so -1 gives -32767 and -32768 does not occur. Half scale
    // is 16383.5 and rounds up to 16384.
    const std::vector<int> expected = {32767, -32767, 32767, -32767, 16384, 0};
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(ReadI16(wav, 44 + 2 * i), expected[i]) << "sample " << i;
}

TEST(SynthWavTest, RejectsWhatTheFormatCannotHold) {
    // Three samples do not fill whole stereo frames, nor do four fill whole frames of three
    // channels.
    EXPECT_THROW(synth::EncodeWav(std::vector<float>(3), 2, 44100), std::invalid_argument);
    EXPECT_THROW(synth::EncodeWav(std::vector<float>(4), 3, 44100), std::invalid_argument);
}

const std::vector<synth::Sound>& RenderedSounds() {
    static const std::vector<synth::Sound> sounds = [] {
        std::vector<synth::Sound> all;
        // RenderSound needs no namespace here: it is found through its argument's type.
        for (const synth::SoundRecipe& r : synth::SoundRecipes()) all.push_back(RenderSound(r));
        return all;
    }();
    return sounds;
}

float PeakOf(const synth::Sound& s) {
    float peak = 0.0f;
    for (float x : s.samples) peak = std::max(peak, std::abs(x));
    return peak;
}

TEST(SynthSoundsTest, EverySoundTheGameLoadsIsThereAtItsLevel) {
    const std::set<std::string> expected = {"click",
                                            "popup",
                                            "check",
                                            "screen_change",
                                            "coin_win",
                                            "big_win",
                                            "level_up",
                                            "reel_rotation",
                                            "reel_stop",
                                            "lose",
                                            "lamp",
                                            "music_loop",
                                            "cove_win",
                                            "cove_wild_expand",
                                            "cove_multiplier",
                                            "cove_free_spins_start",
                                            "cove_free_spins_end"};
    std::set<std::string> names;
    for (const synth::Sound& s : RenderedSounds()) {
        SCOPED_TRACE(s.name);
        names.insert(s.name);
        ASSERT_FALSE(s.samples.empty());
        // This has to come before the peak: std::max keeps the old peak when compared with NaN, so
        // a NaN sample would go unseen there.
        for (float x : s.samples) ASSERT_TRUE(std::isfinite(x));
        const bool music = s.name == "music_loop";
        EXPECT_EQ(s.channels, music ? 2 : 1);
        // Full scale 1.0 is 0 dB and 0.5 about -6.02. The tolerance of 0.05 dB allows roughly 0.6
        // % in amplitude. Pure silence gives minus infinity and fails.
        const double peakDbfs = 20.0 * std::log10(PeakOf(s));
        EXPECT_NEAR(peakDbfs, music ? synth::kMusicPeakDbfs : synth::kEffectPeakDbfs, 0.05);
        if (music) {
            const double seconds = static_cast<double>(s.samples.size()) / 2 / synth::kSampleRate;
            EXPECT_GE(seconds, 16.0);
            EXPECT_LE(seconds, 32.0);
        }
    }
    // Comparing whole sets fails on a missing name and on an unexpected one, whatever the order of
    // the recipes.
    EXPECT_EQ(names, expected);
}

TEST(SynthSoundsTest, OneShotsStartAndEndInSilence) {
    for (const synth::Sound& s : RenderedSounds()) {
        // Loops are left out because they may sound right up to their ends; the seam test covers
        // them.
        if (s.loops) continue;
        SCOPED_TRACE(s.name);
        EXPECT_EQ(s.samples.front(), 0.0f);
        EXPECT_EQ(s.samples.back(), 0.0f);
    }
}

// Sample `frame` of `channel`, reading the sound as a loop.
float LoopSample(const synth::Sound& s, int channel, long frame) {
    const long frames = static_cast<long>(s.samples.size()) / s.channels;
    // The remainder keeps the sign of a negative frame, so the length is added and reduced again:
    // frame -1 of 100 becomes (-1 + 100) % 100 = 99.
    const long wrapped = (frame % frames + frames) % frames;
    return s.samples[static_cast<std::size_t>(wrapped * s.channels + channel)];
}

// What sounds at the end of a loop rings on into its start, and notes starting at the top rise
// from zero, so crossing the seam must be no rougher than the millisecond before it. Truncated
// tails, a filter that starts cold or an oscillator that does not finish its cycle all show here
// as a step many times larger.
TEST(SynthSoundsTest, LoopsCrossTheSeamWithoutAStep) {
    int loops = 0;
    for (const synth::Sound& s : RenderedSounds()) {
        if (!s.loops) continue;
        ++loops;
        for (int channel = 0; channel < s.channels; ++channel) {
            SCOPED_TRACE(s.name + " channel " + std::to_string(channel));
            const auto step = [&](long frame) {
                return std::abs(LoopSample(s, channel, frame) - LoopSample(s, channel, frame - 1));
            };
            float before = 0.0f;
            // Takes the largest step among the last 44 frames as the measure of how rough the
            // sound already is there.
            for (long frame = -44; frame < 0; ++frame) before = std::max(before, step(frame));
            // step(0) runs from the last frame to the first. The small constant leaves room where
            // the end is nearly silent and twice its roughness would be almost nothing.
            EXPECT_LE(step(0), 2.0f * before + 1e-4f);
        }
    }
    // Without this count the test would pass with no sound marked as a loop.
    EXPECT_EQ(loops, 2);  // the reel rotation and the music
}

TEST(SynthSoundsTest, RenderingIsTheSameEveryTime) {
    const std::vector<synth::Sound>& first = RenderedSounds();
    const auto recipes = synth::SoundRecipes();
    // The loop indexes both lists by recipe, so unequal lengths have to stop the test here.
    ASSERT_EQ(first.size(), recipes.size());
    for (std::size_t i = 0; i < recipes.size(); ++i)
        EXPECT_TRUE(RenderSound(recipes[i]).samples == first[i].samples) << first[i].name;
}

}  // namespace
