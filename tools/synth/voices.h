#pragma once
// The instruments the sounds and the music are played on. Every voice returns one note from its
// onset to the end of its tail, starting and ending at zero, peaking near `velocity`.
#include "tools/synth/noise.h"
#include "tools/synth/sound.h"

namespace synth {

struct Note {
    double hz = 440.0;
    double gate = 0.2;      // seconds the note is held; struck voices ring this long instead
    float velocity = 1.0f;  // 0 ... 1
};

// Tine-like FM piano for chords.
Mono ElectricPiano(const Note& note);
// Bars tuned 1 : 4 : 10 with the motor's slow tremolo, for the melody.
Mono Vibraphone(const Note& note);
// Plucked round bass whose upper harmonics die first.
Mono Bass(const Note& note);
// Horn-like swell that brightens as it speaks, with late vibrato.
Mono Brass(const Note& note);
// Hollow odd-harmonic synth lead with a bright pluck.
Mono SquareLead(const Note& note);
// Small bright bell or coin: inharmonic partials, the high ones dying first. `gate` = ring time.
Mono Bell(const Note& note);

// An air bubble: a short sine whose pitch rises as it breaks free. `gate` = its length.
Mono Bubble(const Note& note);

Mono Kick(float velocity);
Mono HiHat(Noise& noise, double decaySeconds, float velocity);
// Soft brushed snare.
Mono Brush(Noise& noise, float velocity);
// One click of the reel mechanism; `pitch` scales its resonances (1 = normal).
Mono ReelTick(Noise& noise, float pitch, float velocity);

}  // namespace synth
