#pragma once
// Placing rendered notes in a sound, levels and edges.
#include <cmath>
#include <cstddef>
#include <span>
#include <vector>

#include "tools/synth/sound.h"

namespace synth {

// A signal of `seconds` whose frames are `sampleAt(t)`, called in order with t in seconds, so
// `sampleAt` may carry state (phases, filters) from one frame to the next.
template <class SampleAt>
Mono Render(double seconds, SampleAt&& sampleAt) {
    Mono out(SecondsToFrames(seconds));
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = sampleAt(FrameToSeconds(i));
    return out;
}

inline float DbToGain(double db) {
    return static_cast<float>(std::pow(10.0, db / 20.0));
}

// Adds `note` × `gain` into `sound` from frame `offset`; whatever runs past the end is dropped.
void MixAt(Mono& sound, const Mono& note, std::size_t offset, float gain);

// Adds `note` × `gain` into a loop from frame `offset`, wrapping past the end to the start, so
// a note that rings over the seam continues at the top of the next pass.
void MixLooped(Mono& loop, const Mono& note, std::size_t offset, float gain);

// As above into a stereo loop, `pan` from -1 (left) to 1 (right) at constant power.
void MixLooped(Stereo& loop, const Mono& note, std::size_t offset, float gain, float pan);

// Scales so the largest magnitude is `peakDbfs` decibels below full scale (silence stays silent).
void NormalisePeak(std::span<float> samples, double peakDbfs);

// Half-cosine fades from and to exact zero over the given lengths, so one-shots start and end
// without a click whatever the signal does at its edges.
void FadeEdges(Mono& sound, double fadeInSeconds, double fadeOutSeconds);

std::vector<float> Interleave(const Stereo& frames);

}  // namespace synth
