/*
 * Makes clips from WAV data and, for those with a file, reads the samples late and lets them go
 * early. Loading checks only the header; Samples fills the cache on demand, and DropSamples
 * empties it so that the next call reads again. Every reopening goes through OpenFile, which
 * compares the header with the one seen at load.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>

#include "engine/content/assets.h"

namespace eng {

namespace {

std::shared_ptr<AudioClip> LoadClip(const std::string& ref, std::string* error) {
    std::string path = Assets::PathOf(ref);
    WavFile file;
    if (!file.Open(path)) {
        *error = "cannot open sound '" + ref + "'";
        return nullptr;
    }
    // Only the header now, so that a broken file fails the load while the silent backend of the
    // screenshot and headless modes never decodes a sample.
    std::string why;
    if (!file.ReadHeader(&why)) {
        *error = "sound '" + ref + "': " + why;
        return nullptr;
    }
    return std::make_shared<AudioClip>(path, file.format(), ref);
}

[[maybe_unused]] const bool kRegistered = [] {
    Assets::RegisterLoader<AudioClip>(LoadClip);
    return true;
}();

}  // namespace

// frames_ is declared before samples_, so the size is read before the move. 10 samples on 2
// channels make 5 frames; 0 channels give none.
AudioClip::AudioClip(std::vector<int16_t> samples, int channels, int frequency, std::string name)
    : name_(std::move(name)),
      channels_(channels),
      frequency_(frequency),
      frames_(channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0),
      samples_(std::move(samples)) {}

AudioClip::AudioClip(std::string path, const WavFormat& format, std::string name)
    : name_(std::move(name)),
      path_(std::move(path)),
      channels_(format.channels),
      frequency_(format.frequency),
      frames_(static_cast<size_t>(format.frames)),
      inMemory_(false) {}

std::unique_ptr<WavFile> AudioClip::OpenFile(std::string* error) const {
    auto file = std::make_unique<WavFile>();
    std::string why;
    if (path_.empty()) {
        why = "it has no file";
    } else if (!file->Open(path_)) {
        why = "cannot open " + path_;
    } else if (file->ReadHeader(&why)) {
        const WavFormat& f = file->format();
        // A file replaced since loading may differ in length or layout, while Samples sizes its
        // array from the stored values.
        if (f.channels == channels_ && f.frequency == frequency_ && f.frames == frames_)
            return file;
        why = path_ + " changed on disk";
    }
    if (error) *error = "cannot read sound '" + name_ + "': " + why;
    return nullptr;
}

const std::vector<int16_t>* AudioClip::Samples(std::string* error) const {
    if (inMemory_) return &samples_;
    std::unique_ptr<WavFile> file = OpenFile(error);
    if (!file) return nullptr;
    std::vector<int16_t> samples(frames_ * static_cast<size_t>(channels_));
    // In pieces, so that the file's bytes and the samples are not both whole in memory.
    constexpr size_t kPiece = 16384;
    // Here at counts frames, not samples: 40000 frames take at least three reads, of up to 16384,
    // 16384 and 7232.
    for (size_t at = 0; at < frames_;) {
        size_t got = file->Read(samples.data() + at * static_cast<size_t>(channels_),
                                std::min(kPiece, frames_ - at));
        if (got == 0) {
            if (error) *error = "cannot read sound '" + name_ + "': " + path_ + " ends early";
            return nullptr;
        }
        at += got;
    }
    // Stored only once complete, so a failed read leaves the clip as it was and a later call tries
    // again.
    samples_ = std::move(samples);
    inMemory_ = true;
    return &samples_;
}

void AudioClip::DropSamples() const {
    if (path_.empty()) return;
    // Assigning a new vector frees the storage, which clear() would keep.
    samples_ = std::vector<int16_t>();
    inMemory_ = false;
}

bool DecodeWav(std::span<const uint8_t> bytes, AudioClip& out, std::string* error) {
    WavFormat format;
    if (!ParseWav(bytes, format, error)) return false;
    std::vector<int16_t> samples(static_cast<size_t>(format.frames) *
                                 static_cast<size_t>(format.channels));
    ConvertWavFrames(bytes.data() + format.dataOffset, static_cast<size_t>(format.frames), format,
                     samples.data());
    // The assignment also discards any path and device buffer that out had; only its name
    // survives.
    out = AudioClip(std::move(samples), format.channels, format.frequency, out.name());
    return true;
}

}  // namespace eng
