#include "tools/synth/coral_cove_effects.h"

#include <array>
#include <cmath>
#include <utility>

#include "tools/synth/envelopes.h"
#include "tools/synth/filters.h"
#include "tools/synth/mixing.h"
#include "tools/synth/noise.h"
#include "tools/synth/one_shot.h"
#include "tools/synth/oscillators.h"
#include "tools/synth/voices.h"

namespace synth {
namespace {

// The machine's tunes stay in D major pentatonic: D E F# A B.
constexpr std::array<int, 10> kPentatonic = {74, 76, 78, 81, 83, 86, 88, 90, 93, 95};

// `count` bubbles from `from` seconds on, `spacing` apart with a little spread, each higher than
// the last by a random step, starting near `lowHz`.
void BubbleChain(Mono& sound, Noise& noise, double from, int count, double spacing, double lowHz,
                 float velocity) {
    double hz = lowHz;
    for (int i = 0; i < count; ++i) {
        const double at = from + spacing * i + 0.3 * spacing * noise.Next();
        const double length = 0.035 + 0.02 * (noise.Next() + 1.0);
        const float v = velocity * (0.7f + 0.3f * noise.Next());
        MixAt(sound, Bubble({hz, length, v}), SecondsToFrames(std::max(at, 0.0)), 1.0f);
        hz *= 1.04 + 0.05 * (noise.Next() + 1.0);
    }
}

// Band-passed noise whose centre follows `sweep(u)` (u from 0 to 1 over `seconds`), rising in
// and dying out under `shape(u)`: the sound of water pushed aside.
template <class Sweep, class Shape>
Mono Swish(Noise& noise, double seconds, double q, Sweep&& sweep, Shape&& shape) {
    Svf body(300.0, q);
    Svf air(600.0, 2.0);
    return Render(seconds, [&](double t) {
        const double u = t / seconds;
        const double hz = sweep(u);
        body.Tune(hz, q);
        air.Tune(2.2 * hz, 2.0);
        const float n = noise.Next();
        const Svf::Outputs b = body.Process(n);
        return static_cast<float>(shape(u) * (b.band + 0.3 * b.low + 0.25 * air.Process(n).band));
    });
}

}  // namespace

Sound CoveWin() {
    // Up the scale in a quick run, the top note held, bells an octave above as glints.
    constexpr std::array<Strike, 6> kRun = {{{0.00, 74, 0.12, 0.75f},
                                             {0.06, 78, 0.12, 0.75f},
                                             {0.12, 81, 0.12, 0.8f},
                                             {0.18, 86, 0.14, 0.85f},
                                             {0.24, 90, 0.35, 1.0f},
                                             {0.24, 81, 0.35, 0.5f}}};
    constexpr std::array<Strike, 3> kGlints = {
        {{0.30, 102, 0.14, 0.35f}, {0.38, 105, 0.12, 0.3f}, {0.46, 110, 0.1, 0.22f}}};
    Noise noise(0xC0C0u);
    Mono win(SecondsToFrames(0.95));
    Play(win, kRun, Vibraphone, 1.0f);
    Play(win, kGlints, Bell, 0.8f);
    BubbleChain(win, noise, 0.05, 7, 0.06, 520.0, 0.35f);
    return OneShot(std::move(win), 0.15);
}

Sound CoveWildExpand() {
    constexpr double kSeconds = 0.9;
    Noise noise(0xE8A4Du);
    // Rises for most of its length as the wild climbs the reel, then settles as it locks.
    Mono whoosh = Swish(
        noise, kSeconds, 1.4, [](double u) { return ExpSweep(SmoothRise(u, 0.7), 220.0, 3200.0); },
        [](double u) { return u < 0.65 ? SmoothRise(u, 0.65) : std::exp(-(u - 0.65) / 0.12); });
    BubbleChain(whoosh, noise, 0.08, 12, 0.045, 380.0, 0.55f);
    // The wild in place: a shimmer of the chord's top.
    constexpr std::array<Strike, 3> kLock = {
        {{0.58, 86, 0.2, 0.45f}, {0.58, 90, 0.2, 0.4f}, {0.58, 93, 0.2, 0.4f}}};
    Play(whoosh, kLock, Bell, 0.9f);
    return OneShot(std::move(whoosh), 0.08);
}

Sound CoveMultiplier() {
    // A short pickup, then the stab on a bright major chord; a zing rises over it.
    constexpr double kHit = 0.09;
    constexpr std::array<Strike, 4> kStab = {{{0.0, 69, 0.05, 0.55f},
                                              {kHit, 62, 0.18, 0.6f},
                                              {kHit, 69, 0.18, 0.6f},
                                              {kHit, 74, 0.18, 0.7f}}};
    Noise noise(0x3A17u);
    Mono sting(SecondsToFrames(0.85));
    Play(sting, kStab, Brass, 0.8f);
    MixAt(sting, Kick(0.9f), SecondsToFrames(kHit), 0.7f);
    MixAt(sting, HiHat(noise, 0.12, 0.3f), SecondsToFrames(kHit), 1.0f);
    Phasor zing;
    Mono rise = Render(0.35, [&](double t) {
        const double phase = zing.Advance(ExpSweep(t / 0.25, 900.0, 2600.0));
        return static_cast<float>(0.35 * AttackDecay(t, 0.01, 0.09) *
                                  (Sine(phase) + 0.3 * Sine(2.0 * phase)));
    });
    MixAt(sting, rise, SecondsToFrames(kHit + 0.02), 1.0f);
    MixAt(sting, Bell({MidiToHz(98), 0.25, 0.5f}), SecondsToFrames(kHit + 0.2), 0.8f);
    return OneShot(std::move(sting), 0.12);
}

Sound CoveFreeSpinsStart() {
    constexpr double kHit = 0.45;  // the chord lands here
    constexpr std::array<Strike, 4> kCall = {{{0.00, 62, 0.08, 0.7f},
                                              {0.11, 66, 0.08, 0.7f},
                                              {0.22, 69, 0.08, 0.72f},
                                              {0.33, 74, 0.08, 0.75f}}};
    constexpr std::array<Strike, 5> kChord = {{{kHit, 50, 1.4, 0.5f},
                                               {kHit, 62, 1.4, 0.5f},
                                               {kHit, 66, 1.4, 0.5f},
                                               {kHit, 69, 1.4, 0.5f},
                                               {kHit, 74, 1.4, 0.6f}}};
    Noise noise(0xF5EEu);
    Mono fanfare(SecondsToFrames(2.4));
    Play(fanfare, kCall, Brass, 0.8f);
    Play(fanfare, kChord, Brass, 0.5f);
    MixAt(fanfare, Kick(1.0f), SecondsToFrames(kHit), 0.9f);
    MixAt(fanfare, HiHat(noise, 0.5, 0.3f), SecondsToFrames(kHit), 1.0f);  // cymbal
    // A swell of water under the call, breaking on the chord.
    Mono swell = Swish(
        noise, kHit + 0.2, 1.0, [](double u) { return ExpSweep(u, 200.0, 2400.0); },
        [](double u) { return u < 0.75 ? u / 0.75 : std::exp(-(u - 0.75) / 0.08); });
    MixAt(fanfare, swell, 0, 0.5f);
    // Then a burst of bubbles and vibraphone glitter over the held chord.
    BubbleChain(fanfare, noise, kHit + 0.02, 16, 0.035, 420.0, 0.5f);
    for (int i = 0; i < 12; ++i) {
        const double at = kHit + 0.1 + 0.09 * i + 0.02 * noise.Next();
        const double midi = kPentatonic[static_cast<std::size_t>(Pick(noise, 10))];
        const float velocity = 0.35f * (1.0f - i / 16.0f);
        MixAt(fanfare, Vibraphone({MidiToHz(midi), 0.12, velocity}), SecondsToFrames(at), 0.8f);
    }
    return OneShot(std::move(fanfare), 0.35);
}

Sound CoveFreeSpinsEnd() {
    // Down the scale, a step back up, and home on D with a soft bell.
    constexpr std::array<Strike, 8> kJingle = {{{0.00, 93, 0.1, 0.7f},
                                                {0.10, 90, 0.1, 0.65f},
                                                {0.20, 86, 0.1, 0.65f},
                                                {0.30, 83, 0.1, 0.6f},
                                                {0.40, 81, 0.16, 0.65f},
                                                {0.58, 83, 0.1, 0.6f},
                                                {0.68, 86, 0.6, 0.85f},
                                                {0.68, 78, 0.6, 0.5f}}};
    constexpr std::array<Strike, 3> kBass = {
        {{0.0, 50, 0.35, 0.6f}, {0.4, 45, 0.25, 0.55f}, {0.68, 50, 0.6, 0.65f}}};
    Noise noise(0xE2Du);
    Mono jingle(SecondsToFrames(1.8));
    Play(jingle, kJingle, Vibraphone, 1.0f);
    Play(jingle, kBass, Bass, 0.6f);
    MixAt(jingle, Bell({MidiToHz(98), 0.4, 0.3f}), SecondsToFrames(0.72), 1.0f);
    BubbleChain(jingle, noise, 0.72, 5, 0.08, 600.0, 0.25f);
    return OneShot(std::move(jingle), 0.3);
}

}  // namespace synth
