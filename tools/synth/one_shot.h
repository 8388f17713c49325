#pragma once
// What every one-shot effect is built with: timed notes on a voice, a pick from a generator, and
// the finishing of the result to the effects' level.
#include <algorithm>
#include <span>
#include <utility>

#include "tools/synth/mixing.h"
#include "tools/synth/noise.h"
#include "tools/synth/oscillators.h"
#include "tools/synth/sound.h"
#include "tools/synth/voices.h"

namespace synth {

inline constexpr double kFadeInSeconds = 0.001;

inline Sound OneShot(Mono samples, double fadeOutSeconds) {
    // Fading first keeps the edges at exact zero and the peak where normalising puts it.
    FadeEdges(samples, kFadeInSeconds, fadeOutSeconds);
    NormalisePeak(samples, kEffectPeakDbfs);
    return {"", 1, false, std::move(samples)};
}

// A timed note in a one-shot.
struct Strike {
    double at;  // seconds from the start
    double midi;
    double gate;  // held or ring seconds
    float velocity;
};

template <class Voice>
void Play(Mono& sound, std::span<const Strike> strikes, Voice&& voice, float gain) {
    for (const Strike& s : strikes)
        MixAt(sound, voice(Note{MidiToHz(s.midi), s.gate, s.velocity}), SecondsToFrames(s.at),
              gain);
}

// A whole number in [0, count) from the generator.
inline int Pick(Noise& noise, int count) {
    const int i = static_cast<int>((noise.Next() + 1.0f) * 0.5f * static_cast<float>(count));
    return std::clamp(i, 0, count - 1);
}

}  // namespace synth
