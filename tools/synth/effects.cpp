/*
 * Synthesises the sounds of the interface and the reels from oscillators, filtered noise and
 * envelopes. A short sound is mostly one Render callback that shapes its sources by functions of
 * time, while the musical ones lay notes from tables into a buffer with Play and MixAt. The
 * callbacks keep phases and filter memory in variables outside themselves, so frames have to be
 * computed once each and in order. Noise is a running stream too: adding or reordering a draw
 * changes what later draws give. One-shots finish in OneShot, whereas the reel loop is finished by
 * hand so that its end meets its start.
 */
#include "tools/synth/effects.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <utility>

#include "tools/synth/envelopes.h"
#include "tools/synth/filters.h"
#include "tools/synth/mixing.h"
#include "tools/synth/noise.h"
#include "tools/synth/one_shot.h"
#include "tools/synth/oscillators.h"
#include "tools/synth/voices.h"

namespace synth {

Sound Click() {
    Noise noise(0xC11Cu);
    Svf snap(3500.0, 1.2);
    OnePoleLowpass soften(7000.0);
    Phasor tone;
    Mono click = Render(0.04, [&](double t) {
        const double tick =
            ExpDecay(t, 0.006) * Sine(tone.Advance(ExpSweep(t / 0.01, 1400.0, 1100.0)));
        const double body = 0.5 * ExpDecay(t, 0.010) * Sine(520.0 * t);
        const double grit = 0.4 * ExpDecay(t, 0.0015) * snap.Process(noise.Next()).band;
        // The noise does not start at zero as the sines do, so a 0.3 ms rise takes the edge off
        // the first frames.
        return soften.Process(static_cast<float>(SmoothRise(t, 0.0003) * (tick + body + grit)));
    });
    return OneShot(std::move(click), 0.008);
}

Sound PopUp() {
    Phasor tone;
    Mono bloop = Render(0.25, [&](double t) {
        // Fast at first, settling at the top, like a bubble rising.
        const double u = std::min(t / 0.14, 1.0);
        // The inner expression is an ease-out: halfway in time (t = 0.07, u = 0.5) the sweep is
        // already at 0.75, about 672 Hz. From 0.14 s on u stays at 1 and the pitch holds at 880
        // Hz.
        const double phase = tone.Advance(ExpSweep(1.0 - (1.0 - u) * (1.0 - u), 300.0, 880.0));
        const double amp = SmoothRise(t, 0.008) * ExpDecay(t, 0.075);
        return static_cast<float>(amp * (Sine(phase) + 0.25 * Sine(2.0 * phase) +
                                         0.08 * ExpDecay(t, 0.03) * Sine(3.0 * phase)));
    });
    return OneShot(std::move(bloop), 0.03);
}

Sound Check() {
    // The pitch is fixed, so phase can be taken straight from hz * t; a moving pitch needs a
    // Phasor, as in the sweeps.
    const auto tick = [](double hz, float velocity) {
        Mono note = Render(0.07, [=](double t) {
            return static_cast<float>(velocity * SmoothRise(t, 0.0004) *
                                      (ExpDecay(t, 0.018) * Sine(hz * t) +
                                       0.25 * ExpDecay(t, 0.005) * Sine(4.0 * hz * t)));
        });
        // After 0.07 s the main decay is still near 2 percent, so the note's end is faded to avoid
        // a step inside the mix.
        FadeEdges(note, 0.0, 0.02);
        return note;
    };
    Mono check(SecondsToFrames(0.08));
    MixAt(check, tick(MidiToHz(91), 1.0f), 0, 1.0f);                       // G6
    MixAt(check, tick(MidiToHz(96), 0.7f), SecondsToFrames(0.028), 1.0f);  // C7
    return OneShot(std::move(check), 0.01);
}

Sound ScreenChange() {
    constexpr double kSeconds = 0.5;
    Noise noise(0x5C2EE1u);
    Svf body(250.0, 1.2);
    Svf air(500.0, 3.0);
    Mono whoosh = Render(kSeconds, [&](double t) {
        const double u = t / kSeconds;
        // Up for most of the pass, then half the way back down as it goes by.
        const double sweep = u < 0.6 ? SmoothRise(u, 0.6) : 1.0 - 0.5 * SmoothRise(u - 0.6, 0.4);
        // The centre peaks at 4500 Hz at 0.3 s and ends near 1060 Hz, since a sweep of 0.5 is the
        // geometric middle of 250 and 4500.
        const double hz = ExpSweep(sweep, 250.0, 4500.0);
        body.Tune(hz, 1.2);
        air.Tune(2.0 * hz, 3.0);
        // Both filters take the same noise sample, so the airy band, tuned an octave higher, moves
        // with the body as one sound.
        const float n = noise.Next();
        const Svf::Outputs b = body.Process(n);
        // Loudness grows with the square of time up to 0.275 s, just before the pitch peaks. The
        // decay starts from 1 at that same moment, so the two branches meet without a jump.
        const double amp = u < 0.55 ? (u / 0.55) * (u / 0.55) : ExpDecay(t - 0.55 * kSeconds, 0.07);
        return static_cast<float>(amp * (b.band + 0.35 * b.low + 0.3 * air.Process(n).band));
    });
    return OneShot(std::move(whoosh), 0.02);
}

Sound CoinWin() {
    // C6 E6 G6 C7 up the chord, then two high glints.
    constexpr std::array<Strike, 6> kCoins = {{{0.00, 84, 0.22, 0.8f},
                                               {0.07, 88, 0.22, 0.8f},
                                               {0.14, 91, 0.24, 0.85f},
                                               {0.21, 96, 0.25, 1.0f},
                                               {0.32, 100, 0.18, 0.45f},
                                               {0.40, 103, 0.15, 0.35f}}};
    Noise noise(0xC014u);
    Mono jingle(SecondsToFrames(0.7));
    Play(jingle, kCoins, Bell, 1.0f);
    // Scaling by the strike's velocity keeps the noise in step with the bell: the last glint, at
    // 0.35, gets only 0.0875.
    for (const Strike& s : kCoins)  // the metallic chink of each coin
        MixAt(jingle, HiHat(noise, 0.01, 0.25f * s.velocity), SecondsToFrames(s.at), 1.0f);
    return OneShot(std::move(jingle), 0.1);
}

Sound BigWin() {
    constexpr double kHit = 0.32;  // the big chord lands here
    constexpr std::array<Strike, 3> kPickup = {
        {{0.00, 67, 0.08, 0.7f}, {0.10, 72, 0.08, 0.7f}, {0.20, 76, 0.08, 0.75f}}};
    constexpr std::array<Strike, 5> kChord = {{{kHit, 60, 1.3, 0.55f},
                                               {kHit, 67, 1.3, 0.55f},
                                               {kHit, 72, 1.3, 0.55f},
                                               {kHit, 76, 1.3, 0.55f},
                                               {kHit, 79, 1.3, 0.65f}}};
    // Coins rain in C major pentatonic over the held chord.
    constexpr std::array<int, 8> kCoinNotes = {84, 86, 88, 91, 93, 96, 98, 100};
    Noise noise(0xB16u);
    Mono fanfare(SecondsToFrames(2.0));
    Play(fanfare, kPickup, Brass, 0.8f);
    Play(fanfare, kChord, Brass, 0.5f);
    MixAt(fanfare, Kick(1.0f), SecondsToFrames(kHit), 0.9f);
    MixAt(fanfare, HiHat(noise, 0.45, 0.35f), SecondsToFrames(kHit), 1.0f);  // cymbal
    // Nominal starts run from 0.40 s, just after the chord, to 1.57 s; the random part shifts each
    // one slightly.
    for (int i = 0; i < 16; ++i) {
        const double at = 0.40 + 0.078 * i + 0.02 * noise.Next();
        // The 8 has to match the size of kCoinNotes, as the index is not checked.
        const double midi = kCoinNotes[static_cast<std::size_t>(Pick(noise, 8))];
        const float velocity = 0.35f + 0.1f * noise.Next();
        MixAt(fanfare, Bell({MidiToHz(midi), 0.18, velocity}), SecondsToFrames(at), 0.8f);
    }
    return OneShot(std::move(fanfare), 0.3);
}

Sound LevelUp() {
    constexpr double kStep = 0.075;
    constexpr std::array<int, 6> kArpeggio = {72, 76, 79, 84, 88, 91};  // C5 up to G6
    // Six steps of 0.075 s put the chord at 0.45 s, one step after the last note. Changing the
    // arpeggio's length moves the chord, but not the shimmer, whose start is fixed at 0.5 s.
    constexpr double kChordAt = kStep * kArpeggio.size();
    constexpr std::array<Strike, 4> kChord = {{{kChordAt, 84, 0.5, 0.4f},
                                               {kChordAt, 88, 0.5, 0.4f},
                                               {kChordAt, 91, 0.5, 0.4f},
                                               {kChordAt, 96, 0.5, 0.45f}}};
    Mono fanfare(SecondsToFrames(1.2));
    for (std::size_t i = 0; i < kArpeggio.size(); ++i) {
        const std::size_t at = SecondsToFrames(kStep * static_cast<double>(i));
        MixAt(fanfare, SquareLead({MidiToHz(kArpeggio[i]), 0.07, 0.6f}), at, 1.0f);
        MixAt(fanfare, Bell({MidiToHz(kArpeggio[i] + 12), 0.12, 0.18f}), at, 1.0f);  // sparkle
    }
    Play(fanfare, kChord, SquareLead, 0.8f);
    // A shimmer of the chord's top notes, falling away.
    constexpr std::array<int, 4> kShimmer = {96, 100, 103, 108};
    // Goes up the four notes twice, the velocity falling from 0.3 to 0.09.
    for (int i = 0; i < 8; ++i) {
        const double midi = kShimmer[static_cast<std::size_t>(i % 4)];
        const float velocity = 0.3f * (1.0f - i / 10.0f);
        MixAt(fanfare, Bell({MidiToHz(midi), 0.1, velocity}), SecondsToFrames(0.5 + 0.06 * i),
              1.0f);
    }
    return OneShot(std::move(fanfare), 0.15);
}

Sound ReelRotation() {
    // One second: every whole-hertz oscillator completes whole cycles, and the ticks divide it.
    constexpr std::size_t kLoopFrames = kSampleRate;
    // A multiple of 3, so the accent on every third tick carries on evenly across the seam.
    constexpr std::size_t kTicks = 15;
    static_assert(kLoopFrames % kTicks == 0);
    constexpr std::size_t kTickFrames = kLoopFrames / kTicks;
    constexpr double kTickHz = static_cast<double>(kTicks);  // per second, a whole number

    Noise noise(0x2EE1u);
    Mono loop(kLoopFrames);
    for (std::size_t i = 0; i < kTicks; ++i) {
        // Every third tick is the heavier catch of the mechanism; the rest are lighter.
        const bool accent = i % 3 == 0;
        const float velocity = (accent ? 1.0f : 0.6f) * (1.0f + 0.08f * noise.Next());
        const auto jitter = static_cast<long>(std::lround(25.0 * noise.Next()));
        // The added loop length keeps the sum positive when tick 0 has a negative jitter, which
        // would otherwise become a huge unsigned value. Positions therefore lie around or past the
        // loop's end, and MixLooped has to wrap them.
        const auto at =
            static_cast<std::size_t>(static_cast<long>(kLoopFrames + i * kTickFrames) + jitter);
        MixLooped(loop, ReelTick(noise, accent ? 0.85f : 1.0f, velocity), at, 1.0f);
    }

    // The whirr is one pass of noise, filtered as a loop so its seam is like any other point.
    Mono whirr(kLoopFrames);
    // The noise is stored before filtering because ProcessAsLoop reads its input twice. Fresh
    // draws inside the callback would differ between the passes, and the filter state entering the
    // second would no longer fit the loop's end.
    for (float& s : whirr) s = noise.Next();
    Svf rumble(500.0, 0.8);
    ProcessAsLoop(std::span(whirr), [&](float x) { return rumble.Process(x).low; });
    for (std::size_t i = 0; i < kLoopFrames; ++i) {
        const double t = FrameToSeconds(i);
        // Swings between 0.4 and 1.0, once per tick.
        const double flutter = 0.7 + 0.3 * Sine(kTickHz * t);  // the drum's pulse
        const double hum = 0.05 * Sine(90.0 * t) + 0.025 * Sine(180.0 * t) + 0.01 * Sine(440.0 * t);
        loop[i] += static_cast<float>(1.2 * flutter * whirr[i] + hum);
    }
    // Rounds off the ticks' top and removes any offset, again as a loop to keep the seam smooth.
    OnePoleLowpass soften(7000.0);
    DcBlocker dc;
    ProcessAsLoop(std::span(loop), [&](float x) { return dc.Process(soften.Process(x)); });
    // Comes after the filters, since they change the peak. OneShot is not used here: its fades to
    // silence would leave a gap at each repeat.
    NormalisePeak(loop, kEffectPeakDbfs);
    return {"", 1, true, std::move(loop)};
}

Sound ReelStop() {
    Noise noise(0x5709u);
    Svf knock(500.0, 1.5);
    Phasor body;
    Mono thunk = Render(0.15, [&](double t) {
        // The pitch drops from 180 Hz towards 70 Hz and is near 110 Hz after 20 ms.
        const double drop = Sine(body.Advance(70.0 + 110.0 * ExpDecay(t, 0.02)));
        const double wood = 1.2 * ExpDecay(t, 0.012) * knock.Process(noise.Next()).band;
        return static_cast<float>(AttackDecay(t, 0.0005, 0.045) * drop + wood);
    });
    MixAt(thunk, ReelTick(noise, 1.3f, 0.3f), SecondsToFrames(0.004), 1.0f);  // the latch
    OnePoleLowpass soften(4000.0);
    // Runs after the latch is mixed in, so the same lowpass dulls both.
    for (float& s : thunk) s = soften.Process(s);
    return OneShot(std::move(thunk), 0.02);
}

Sound Lose() {
    Phasor voice;
    Svf lowFormant(600.0, 4.0);
    Svf highFormant(950.0, 5.0);
    OnePoleLowpass warm(1200.0);
    Mono aww = Render(0.6, [&](double t) {
        // G4 slides to E4; the second note sags a little and wavers as it fades.
        const double vibrato = 0.15 * SmoothRise(t - 0.3, 0.1) * Sine(5.0 * t);
        const double midi =
            67.0 - 3.0 * SmoothRise(t - 0.19, 0.03) - 0.8 * SmoothRise(t - 0.35, 0.25) + vibrato;
        // Slide, sag and vibrato are summed in semitones before this conversion, so the waver of
        // 0.15 is the same musical interval at any pitch.
        const double hz = MidiToHz(midi);
        const double phase = voice.Advance(hz);
        double source = 0.0;
        // Harmonics weighted by 1/k give a sawtooth-like buzz, rich enough for the formant filters
        // to carve a vowel from.
        ForEachHarmonic(phase, 12, [&](int k, double sine) { source += sine / k; });
        // Formants near those of "aw"; the dip between the notes gives the second its onset.
        const auto in = static_cast<float>(source);
        const double vowel = lowFormant.Process(in).band + 0.6 * highFormant.Process(in).band +
                             0.3 * warm.Process(in);
        // A bell-shaped notch centred on 0.2 s, during the slide: the level falls to 0.65 there
        // and is back to about 0.87 at 0.02 s either side.
        const double dip = 1.0 - 0.35 * std::exp(-std::pow((t - 0.2) / 0.02, 2.0));
        // The decay equals 1 at 0.3 s, so the held part passes into it without a step.
        const double amp = SmoothRise(t, 0.025) * dip * (t < 0.3 ? 1.0 : ExpDecay(t - 0.3, 0.15));
        return static_cast<float>(amp * vowel);
    });
    return OneShot(std::move(aww), 0.05);
}

Sound Lamp() {
    Phasor tone;
    Mono blip = Render(0.06, [&](double t) {
        // The rise takes only the first 10 ms; ExpSweep clamps after that and the tone stays at
        // 1900 Hz.
        const double phase = tone.Advance(ExpSweep(t / 0.01, 1760.0, 1900.0));
        return static_cast<float>(
            AttackDecay(t, 0.002, 0.015) *
            (Sine(phase) + 0.2 * Sine(2.0 * phase) + 0.1 * Sine(3.0 * phase)));
    });
    return OneShot(std::move(blip), 0.01);
}

}  // namespace synth
