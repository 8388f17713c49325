/*
 * Checks how WAV bytes become 16-bit clips, which error each unplayable input gives, and how clips
 * loaded from files read their samples on demand. Wav builds the input from format, channels,
 * rate, bits per sample, data and optional extra chunk bytes. The decoding tests pass those bytes
 * straight to DecodeWav, while the loading tests write files to a temporary folder and go through
 * Assets.
 */
#include "engine/audio/audio_clip.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/content/assets.h"
#include "tests/engine/audio/wav_bytes.h"
#include "tests/support/temp_dir.h"

namespace eng {
namespace {

using testing_audio::Put32;
using testing_audio::Wav;
using testing_audio::WriteFile;

// Each integer row encodes the same two values, so all must decode alike. Unsigned 8-bit has its
// zero at 128: 192 becomes (192 - 128) * 256 = 16384. The first 24-bit sample is 0x8000ff, low
// byte first; its low byte has to be dropped, since rounding would give -32767.
TEST(AudioClipTest, DecodesPcmOfEverySizeAndFloatToSixteenBits) {
    struct Case {
        const char* what;
        int format, bits;
        std::vector<uint8_t> data;  // two samples: full negative-ish and half positive
        int16_t first, second;
    } cases[] = {
        {"8-bit unsigned", 1, 8, {0, 192}, -32768, 16384},
        {"16-bit", 1, 16, {0x00, 0x80, 0x00, 0x40}, -32768, 16384},
        {"24-bit", 1, 24, {0xff, 0x00, 0x80, 0x00, 0x00, 0x40}, -32768, 16384},
        {"32-bit", 1, 32, {0, 0, 0x00, 0x80, 0, 0, 0x00, 0x40}, -32768, 16384},
        {"float", 3, 32, {}, -32767, 16384},
    };
    float f[2] = {-2.0f, 0.5f};  // out-of-range floats are clamped
    // The float row is left empty in the table and gets its bytes here: two floats of four bytes
    // each.
    cases[4].data.resize(8);
    std::memcpy(cases[4].data.data(), f, 8);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AudioClip clip;
        std::string error;
        ASSERT_TRUE(DecodeWav(Wav(c.format, 1, 22050, c.bits, c.data), clip, &error)) << error;
        const std::vector<int16_t>& samples = *clip.Samples();
        ASSERT_EQ(samples.size(), 2u);
        EXPECT_EQ(samples[0], c.first);
        // The tolerance is for the float row: 0.5 * 32767 is 16383.5, which may land on either
        // neighbour.
        EXPECT_NEAR(samples[1], c.second, 1);
        EXPECT_EQ(clip.frequency(), 22050);
    }
}

TEST(AudioClipTest, StereoLengthCountsFramesAndSkipsUnknownChunks) {
    std::vector<uint8_t> list = {'L', 'I', 'S', 'T'};
    Put32(list, 3);
    // The chunk's size field says 3 and leaves out the pad byte. A reader that moved on by 3
    // instead of 4 would look for the next chunk header one byte too early.
    list.insert(list.end(), {1, 2, 3, 0});            // odd size, padded to even
    std::vector<uint8_t> data(44100 * 2 * 2 / 2, 0);  // half a second of 16-bit stereo
    AudioClip clip;
    std::string error;
    ASSERT_TRUE(DecodeWav(Wav(1, 2, 44100, 16, data, list), clip, &error)) << error;
    EXPECT_EQ(clip.channels(), 2);
    // 88200 bytes at 4 bytes a frame (two channels of 2 bytes) make 22050 frames; counting single
    // samples would give 44100 and double the length.
    EXPECT_EQ(clip.frames(), 22050u);
    EXPECT_FLOAT_EQ(clip.length(), 0.5f);
}

TEST(AudioClipTest, RejectsWhatItCannotPlayWithAReason) {
    auto noData = Wav(1, 1, 44100, 16, {});
    noData.resize(noData.size() - 8);  // without its data chunk's header
    // An extensible format chunk cut off before its sub-format: nothing past the end is read.
    auto cutExtensible = Wav(0xFFFE, 1, 44100, 16, {});
    // Offset 16 follows the 12-byte RIFF header and the 4-byte chunk id. The chunk now claims 40
    // bytes, but the resize below keeps only 16 of them after its 8-byte header.
    cutExtensible[16] = 40;  // the format chunk's size
    cutExtensible.resize(12 + 8 + 16);
    struct Case {
        std::vector<uint8_t> bytes;
        const char* reason;
    } cases[] = {
        {{'n', 'o', 'p', 'e'}, "not a RIFF WAVE file"},
        {Wav(2, 1, 44100, 4, {1, 2}), "only PCM and float samples are supported"},
        {Wav(1, 6, 44100, 16, {0, 0}), "only mono and stereo are supported"},
        {Wav(1, 1, 44100, 12, {0, 0}), "unsupported sample size"},
        {noData, "no data chunk"},
        {cutExtensible, "no data chunk"},
    };
    for (const Case& c : cases) {
        AudioClip clip;
        std::string error;
        EXPECT_FALSE(DecodeWav(c.bytes, clip, &error));
        EXPECT_EQ(error, c.reason);
    }
}

TEST(AudioClipTest, LoadsThroughAssetsAndNamesTheFileOnFailure) {
    // Absolute references, so neither the content folder nor the asset cache of other tests is
    // touched.
    testing_support::TempDir dir;
    WriteFile(dir.File("click.wav"), testing_audio::SilentWav16(8000, 4000));
    // The 12 bytes look like a RIFF WAVE header with no chunk after it, so the failure comes from
    // the missing format chunk and not from the file type.
    std::ofstream(dir.File("broken.wav")) << "RIFF....WAVE";
    std::string error;
    auto clip = Assets::Load<AudioClip>(dir.File("click.wav"), &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);
    EXPECT_EQ(clip->name(), dir.File("click.wav"));
    EXPECT_FALSE(Assets::Load<AudioClip>(dir.File("missing.wav"), &error));
    EXPECT_EQ(error, "cannot open sound '" + dir.File("missing.wav") + "'");
    EXPECT_FALSE(Assets::Load<AudioClip>(dir.File("broken.wav"), &error));
    EXPECT_EQ(error, "sound '" + dir.File("broken.wav") + "': no format chunk");
}

TEST(AudioClipTest, LoadedClipReadsItsSamplesWhenAskedAndAgainAfterDroppingThem) {
    testing_support::TempDir dir;
    const std::string path = dir.File("chord.wav");
    std::vector<uint8_t> data;  // three frames of 24-bit stereo
    // Six distinct samples, low byte first, so swapped channels or a shifted read would show. For
    // i = 2 the bytes 55 02 20 give 0x2002 in 16 bits.
    for (uint8_t i = 0; i < 6; ++i)
        data.insert(data.end(), {0x55, i, static_cast<uint8_t>(i * 16)});
    auto bytes = Wav(1, 2, 22050, 24, data, {'L', 'I', 'S', 'T', 2, 0, 0, 0, 7, 7});
    WriteFile(path, bytes);
    AudioClip inMemory;
    std::string error;
    ASSERT_TRUE(DecodeWav(bytes, inMemory, &error)) << error;
    // A copy to compare with, taken from the same bytes decoded without a file.
    const std::vector<int16_t> expected = *inMemory.Samples();

    auto clip = Assets::Load<AudioClip>(path, &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_FALSE(clip->samplesInMemory());  // only the header was read
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frequency(), 22050);
    EXPECT_EQ(clip->frames(), 3u);
    // The second pass starts after DropSamples, so its samples must come from the file again.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        const std::vector<int16_t>* samples = clip->Samples(&error);
        ASSERT_TRUE(samples) << error;
        EXPECT_EQ(*samples, expected);
        EXPECT_TRUE(clip->samplesInMemory());
        clip->DropSamples();
        EXPECT_FALSE(clip->samplesInMemory());
        EXPECT_EQ(clip->frames(), 3u);
    }
    // A clip made in memory has no file to read again, so it keeps its samples.
    inMemory.DropSamples();
    EXPECT_EQ(*inMemory.Samples(), expected);

    // A file changed or gone since the load is reported, naming the sound.
    WriteFile(path, Wav(1, 2, 22050, 24, std::vector<uint8_t>(12, 0)));
    // The loop above left the samples dropped, so this call has to go back to the file. It now
    // holds 12 bytes, two frames instead of the three seen at load.
    EXPECT_FALSE(clip->Samples(&error));
    EXPECT_EQ(error, "cannot read sound '" + path + "': " + path + " changed on disk");
    std::filesystem::remove(path);
    EXPECT_FALSE(clip->Samples(&error));
    EXPECT_EQ(error, "cannot read sound '" + path + "': cannot open " + path);
}

}  // namespace
}  // namespace eng
