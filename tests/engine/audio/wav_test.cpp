/*
 * Checks the streaming WAV reader against generated files: one test compares it with the in-memory
 * decoder, the other cuts a file short. The reader is used in a fixed order, Open, then
 * ReadHeader, then Read and Seek, which count in frames and not in samples or bytes.
 */
#include "engine/audio/wav.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_clip.h"
#include "tests/engine/audio/wav_bytes.h"
#include "tests/support/temp_dir.h"

namespace eng {
namespace {

using testing_audio::Wav;
using testing_audio::WriteFile;

// Streaming reads a file a piece at a time from where it was sought; it must give what decoding
// the whole file in memory gives, for every layout.
TEST(WavFileTest, ReadsEveryLayoutInPiecesAsTheWholeDecodeDoes) {
    testing_support::TempDir dir;
    const std::string path = dir.File("sound.wav");
    struct Case {
        int format, channels, bits;
    } cases[] = {{1, 1, 8}, {1, 2, 8}, {1, 1, 16}, {1, 2, 24}, {1, 1, 32}, {3, 2, 32}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.channels << " channels, " << c.bits << " bits");
        const size_t ch = static_cast<size_t>(c.channels);
        std::vector<uint8_t> data(7 * ch * static_cast<size_t>(c.bits / 8));
        for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 37 + 11);
        // The junk chunk declares one byte of content (9), and the 0 after it is the pad byte that
        // keeps RIFF chunks at even offsets. A reader that skips only the declared size misses the
        // start of "data".
        auto bytes =
            Wav(c.format, c.channels, 8000, c.bits, data, {'j', 'u', 'n', 'k', 1, 0, 0, 0, 9, 0});
        WriteFile(path, bytes);
        AudioClip whole;
        std::string error;
        ASSERT_TRUE(DecodeWav(bytes, whole, &error)) << error;

        WavFile file;
        ASSERT_TRUE(file.Open(path));
        ASSERT_TRUE(file.ReadHeader(&error)) << error;
        EXPECT_EQ(file.format().frames, 7u);
        std::vector<int16_t> read(7 * ch);
        // Seven frames asked for three at a time come back as 3, 3 and 1; the 0 after them ends
        // the loop.
        size_t at = 0;
        while (size_t n = file.Read(read.data() + at * ch, 3)) at += n;
        EXPECT_EQ(at, 7u);
        EXPECT_EQ(read, *whole.Samples());

        // Two of the seven frames lie past frame 5, so a request for three yields 2. Seeking to 8,
        // beyond the end, is refused.
        ASSERT_TRUE(file.Seek(5));
        std::vector<int16_t> tail(3 * ch);
        ASSERT_EQ(file.Read(tail.data(), 3), 2u);
        tail.resize(2 * ch);
        EXPECT_EQ(tail, std::vector<int16_t>(read.end() - static_cast<long>(2 * ch), read.end()));
        EXPECT_FALSE(file.Seek(8));
    }
}

TEST(WavFileTest, CutOffFileKeepsTheWholeFramesItHolds) {
    testing_support::TempDir dir;
    auto bytes = Wav(1, 2, 8000, 16, std::vector<uint8_t>(40, 1));  // ten frames said
    bytes.resize(bytes.size() - 40 + 18);                           // four and a half there
    WriteFile(dir.File("cut.wav"), bytes);
    WavFile file;
    std::string error;
    ASSERT_TRUE(file.Open(dir.File("cut.wav")));
    ASSERT_TRUE(file.ReadHeader(&error)) << error;
    // The count comes from the bytes present, not from the size in the header: 18 bytes at 4 per
    // frame give 4 whole frames, and the odd half is never returned.
    EXPECT_EQ(file.format().frames, 4u);
    int16_t out[20];
    EXPECT_EQ(file.Read(out, 10), 4u);
    EXPECT_EQ(file.Read(out, 10), 0u);
    EXPECT_FALSE(file.Open(dir.File("missing.wav")));
}

}  // namespace
}  // namespace eng
