/*
 * Adds rendered notes into buffers sized beforehand, then sets the result's level and edges. The
 * mixers sum into what is already there, so notes may overlap, and nothing limits the sum until
 * NormalisePeak scales it. A one-shot mix drops what runs past the end; a loop mix wraps it to the
 * start.
 */
#include "tools/synth/mixing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/synth/envelopes.h"

namespace synth {

void MixAt(Mono& sound, const Mono& note, std::size_t offset, float gain) {
    for (std::size_t i = 0; i < note.size() && offset + i < sound.size(); ++i)
        sound[offset + i] += gain * note[i];
}

// In a loop of 100 frames, a 60-frame note at offset 250 starts at frame 50 and ends at frame 9.
void MixLooped(Mono& loop, const Mono& note, std::size_t offset, float gain) {
    if (loop.empty()) return;
    std::size_t at = offset % loop.size();
    for (float s : note) {
        loop[at] += gain * s;
        if (++at == loop.size()) at = 0;
    }
}

void MixLooped(Stereo& loop, const Mono& note, std::size_t offset, float gain, float pan) {
    if (loop.empty()) return;
    // Pan -1 gives angle 0, all left; pan 0 gives pi/4, about 0.707 on each side. The squared
    // gains always sum to gain squared, which keeps the power even across the pan.
    const double angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0) * std::numbers::pi / 4.0;
    const auto left = static_cast<float>(gain * std::cos(angle));
    const auto right = static_cast<float>(gain * std::sin(angle));
    std::size_t at = offset % loop.size();
    for (float s : note) {
        loop[at].left += left * s;
        loop[at].right += right * s;
        if (++at == loop.size()) at = 0;
    }
}

void NormalisePeak(std::span<float> samples, double peakDbfs) {
    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::abs(s));
    // Silence has no peak to divide by and stays as it is.
    if (peak == 0.0f) return;
    const float gain = DbToGain(peakDbfs) / peak;
    for (float& s : samples) s *= gain;
}

void FadeEdges(Mono& sound, double fadeInSeconds, double fadeOutSeconds) {
    const std::size_t n = sound.size();
    if (n == 0) return;
    // At least one frame, so a fade of 0 seconds still zeroes the edge frame. In a sound shorter
    // than both fades together, they overlap and their gains multiply.
    const std::size_t fadeIn =
        std::min(n, std::max<std::size_t>(1, SecondsToFrames(fadeInSeconds)));
    const std::size_t fadeOut =
        std::min(n, std::max<std::size_t>(1, SecondsToFrames(fadeOutSeconds)));
    // Frame i of a fade of length m gets SmoothRise(i / m): the edge frame itself becomes zero.
    for (std::size_t i = 0; i < fadeIn; ++i)
        sound[i] *= SmoothRise(static_cast<double>(i) / fadeIn, 1.0);
    for (std::size_t i = 0; i < fadeOut; ++i)
        sound[n - 1 - i] *= SmoothRise(static_cast<double>(i) / fadeOut, 1.0);
}

std::vector<float> Interleave(const Stereo& frames) {
    std::vector<float> out;
    out.reserve(frames.size() * 2);
    for (const StereoFrame& f : frames) {
        out.push_back(f.left);
        out.push_back(f.right);
    }
    return out;
}

}  // namespace synth
