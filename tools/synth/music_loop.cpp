// A 16-bar lounge tune at 126 beats per minute with swung eighths: electric piano chords over a
// walking bass, brushed drums with a ride-like hat, and a vibraphone melody. The chords run
// I–vi–IV–V twice, iii–VI–ii–V once and I–vi–IV–V again, so the last bar leads back to the first.
#include "tools/synth/music_loop.h"

#include <array>
#include <span>
#include <utility>

#include "tools/synth/filters.h"
#include "tools/synth/mixing.h"
#include "tools/synth/noise.h"
#include "tools/synth/oscillators.h"
#include "tools/synth/reverb.h"
#include "tools/synth/voices.h"

namespace synth {
namespace {

constexpr std::size_t kBeatFrames = 21000;    // 126 beats per minute at 44.1 kHz, exactly
constexpr std::size_t kSwungOffbeat = 14000;  // the "and" lands two thirds into the beat
constexpr int kBars = 16;
constexpr std::size_t kLoopFrames = kBars * 4 * kBeatFrames;  // 30.48 s

// Frame of eighth note `eighth` of `bar` (eighths may run past the bar); odd eighths are swung.
std::size_t EighthFrame(int bar, int eighth) {
    const auto total = static_cast<std::size_t>(bar * 8 + eighth);
    return total / 2 * kBeatFrames + total % 2 * kSwungOffbeat;
}

double EighthsToSeconds(int bar, int eighth, int length) {
    return FrameToSeconds(EighthFrame(bar, eighth + length) - EighthFrame(bar, eighth));
}

struct MelodyNote {
    int eighth, length, midi;
};

// One array per distinct bar of the tune.
constexpr MelodyNote kMotif[] = {{0, 1, 76}, {1, 1, 79}, {2, 2, 81}, {4, 1, 79}, {5, 3, 76}};
constexpr MelodyNote kMotifAnswer[] = {{1, 1, 72}, {2, 1, 74}, {3, 1, 76}, {4, 2, 79}, {6, 2, 76}};
constexpr MelodyNote kStepDown[] = {{0, 2, 81}, {2, 1, 79}, {3, 1, 77}, {4, 2, 76}, {6, 2, 72}};
constexpr MelodyNote kClimbToG[] = {{0, 3, 74}, {3, 1, 71}, {4, 1, 74}, {5, 1, 77}, {6, 2, 79}};
constexpr MelodyNote kHighAnswer[] = {{1, 1, 84}, {2, 1, 83}, {3, 1, 81}, {4, 2, 79}, {6, 2, 76}};
constexpr MelodyNote kReachUp[] = {{0, 1, 77}, {1, 1, 81}, {2, 3, 84}, {5, 1, 81}, {6, 2, 79}};
constexpr MelodyNote kHalfClose[] = {{0, 2, 77}, {2, 1, 74}, {3, 1, 71}, {4, 4, 74}};
constexpr MelodyNote kBridgeOpen[] = {{0, 2, 83}, {2, 1, 79}, {3, 1, 76},
                                      {4, 1, 74}, {5, 1, 76}, {6, 2, 79}};
constexpr MelodyNote kBridgeTurn[] = {{0, 1, 81}, {1, 1, 79}, {2, 1, 76},
                                      {3, 1, 73}, {4, 2, 76}, {6, 2, 79}};
constexpr MelodyNote kBridgeRise[] = {{0, 2, 77}, {2, 1, 81}, {3, 1, 84}, {4, 2, 81}, {6, 2, 77}};
constexpr MelodyNote kBridgeRun[] = {{0, 1, 74}, {1, 1, 76}, {2, 1, 77}, {3, 1, 79},
                                     {4, 1, 83}, {5, 1, 81}, {6, 2, 79}};
constexpr MelodyNote kPeak[] = {{0, 1, 81}, {1, 1, 84}, {2, 2, 88},
                                {4, 1, 86}, {5, 1, 84}, {6, 2, 81}};
constexpr MelodyNote kTurnaround[] = {{0, 2, 83}, {2, 1, 79}, {3, 1, 77}, {4, 2, 74}, {6, 2, 77}};

// Rootless voicings around middle C, close to each other so the chords glide.
constexpr std::array<int, 4> kCmaj9 = {59, 62, 64, 67};
constexpr std::array<int, 4> kAm9 = {59, 60, 64, 67};
constexpr std::array<int, 4> kFmaj9 = {57, 60, 64, 67};
constexpr std::array<int, 4> kG13 = {59, 64, 65, 69};
constexpr std::array<int, 4> kEm7 = {55, 59, 62, 64};
constexpr std::array<int, 4> kA13 = {55, 61, 64, 66};
constexpr std::array<int, 4> kDm9 = {53, 57, 60, 64};

struct Bar {
    std::array<int, 4> chord;
    std::array<int, 4> bass;  // one note a beat, the last leading into the next bar's root
    std::span<const MelodyNote> melody;
};

const std::array<Bar, kBars> kTune = {{
    {kCmaj9, {36, 43, 40, 34}, kMotif},
    {kAm9, {33, 40, 45, 40}, kMotifAnswer},
    {kFmaj9, {41, 36, 33, 42}, kStepDown},
    {kG13, {43, 38, 35, 37}, kClimbToG},
    {kCmaj9, {36, 43, 40, 34}, kMotif},
    {kAm9, {33, 40, 45, 40}, kHighAnswer},
    {kFmaj9, {41, 36, 33, 42}, kReachUp},
    {kG13, {43, 38, 41, 39}, kHalfClose},
    {kEm7, {40, 43, 47, 46}, kBridgeOpen},
    {kA13, {45, 40, 37, 39}, kBridgeTurn},
    {kDm9, {38, 41, 45, 44}, kBridgeRise},
    {kG13, {43, 38, 35, 37}, kBridgeRun},
    {kCmaj9, {36, 43, 40, 34}, kMotif},
    {kAm9, {33, 40, 45, 40}, kMotifAnswer},
    {kFmaj9, {41, 36, 33, 42}, kPeak},
    {kG13, {43, 38, 35, 37}, kTurnaround},
}};

struct Hit {
    int eighth, length;
};
// Two comping figures, alternating bar by bar: a push onto the "and" of two, then a lighter
// three-hit figure.
constexpr std::array<Hit, 2> kPushComp = {{{0, 3}, {3, 4}}};
constexpr std::array<Hit, 3> kLightComp = {{{0, 2}, {3, 2}, {6, 2}}};

// The dry mix and the signal sent into the room, both loops of the whole tune.
class Band {
public:
    Band() : dry_(kLoopFrames), send_(kLoopFrames) {}

    void Place(const Mono& note, std::size_t at, float gain, float pan, float reverb) {
        MixLooped(dry_, note, at, gain, pan);
        if (reverb > 0.0f) MixLooped(send_, note, at, gain * reverb, pan);
    }

    Stereo Finish() && {
        Reverb room({0.78f, 0.3f});
        ProcessAsLoop(std::span(send_), [&](StereoFrame f) { return room.Process(f); });
        for (std::size_t i = 0; i < kLoopFrames; ++i) {
            dry_[i].left += send_[i].left;
            dry_[i].right += send_[i].right;
        }
        DcBlocker left, right;
        ProcessAsLoop(std::span(dry_), [&](StereoFrame f) {
            return StereoFrame{left.Process(f.left), right.Process(f.right)};
        });
        return std::move(dry_);
    }

private:
    Stereo dry_, send_;
};

void PlayChords(Band& band, Noise& noise, int bar) {
    const std::span<const Hit> figure =
        bar % 2 == 0 ? std::span<const Hit>(kPushComp) : std::span<const Hit>(kLightComp);
    for (const Hit& hit : figure) {
        const double gate = 0.9 * EighthsToSeconds(bar, hit.eighth, hit.length);
        const float accent = hit.eighth == 0 ? 0.8f : 0.65f;
        for (std::size_t k = 0; k < kTune[bar].chord.size(); ++k) {
            const float velocity = accent * (1.0f + 0.06f * noise.Next());
            const Mono note = ElectricPiano({MidiToHz(kTune[bar].chord[k]), gate, velocity});
            // A slight roll from the lowest note up, and the notes spread a little in the field.
            const std::size_t roll = 250 * k;
            band.Place(note, EighthFrame(bar, hit.eighth) + roll, 0.13f, -0.4f + 0.1f * k, 0.3f);
        }
    }
}

void PlayBass(Band& band, int bar) {
    for (int beat = 0; beat < 4; ++beat) {
        const double gate = 0.8 * EighthsToSeconds(bar, 2 * beat, 2);
        const float velocity = beat % 2 == 0 ? 0.9f : 0.75f;
        const Mono note = Bass({MidiToHz(kTune[bar].bass[beat]), gate, velocity});
        band.Place(note, EighthFrame(bar, 2 * beat), 0.5f, 0.0f, 0.0f);
    }
}

void PlayMelody(Band& band, int bar) {
    for (const MelodyNote& m : kTune[bar].melody) {
        const double gate = 0.9 * EighthsToSeconds(bar, m.eighth, m.length);
        const float velocity = m.eighth % 2 == 0 ? 0.85f : 0.7f;
        const Mono note = Vibraphone({MidiToHz(m.midi), gate, velocity});
        band.Place(note, EighthFrame(bar, m.eighth), 0.32f, 0.3f, 0.45f);
    }
}

void PlayDrums(Band& band, Noise& noise, int bar) {
    const bool phraseEnd = bar % 4 == 3;
    band.Place(Kick(0.9f), EighthFrame(bar, 0), 0.4f, 0.0f, 0.0f);
    band.Place(Kick(0.75f), EighthFrame(bar, 4), 0.4f, 0.0f, 0.0f);
    if (phraseEnd) band.Place(Kick(0.5f), EighthFrame(bar, 7), 0.4f, 0.0f, 0.0f);

    // Ride pattern "ding, ding-a, ding, ding-a": the backbeats ring a little longer.
    struct Ride {
        int eighth;
        double decay;
        float velocity;
    };
    constexpr std::array<Ride, 6> kRide = {{{0, 0.06, 0.7f},
                                            {2, 0.09, 0.9f},
                                            {3, 0.04, 0.5f},
                                            {4, 0.06, 0.7f},
                                            {6, 0.09, 0.9f},
                                            {7, 0.04, 0.5f}}};
    for (const Ride& r : kRide)
        band.Place(HiHat(noise, r.decay, r.velocity), EighthFrame(bar, r.eighth), 0.07f, 0.4f,
                   0.2f);

    band.Place(Brush(noise, 0.6f), EighthFrame(bar, 2), 0.1f, -0.15f, 0.3f);
    band.Place(Brush(noise, 0.6f), EighthFrame(bar, 6), 0.1f, -0.15f, 0.3f);
    if (bar == kBars - 1) {  // a small fill into the top of the loop
        band.Place(Brush(noise, 0.4f), EighthFrame(bar, 5), 0.1f, -0.15f, 0.3f);
        band.Place(Brush(noise, 0.5f), EighthFrame(bar, 7), 0.1f, -0.15f, 0.3f);
    }
}

}  // namespace

Sound MusicLoop() {
    Noise noise(0x50F70u);
    Band band;
    for (int bar = 0; bar < kBars; ++bar) {
        PlayChords(band, noise, bar);
        PlayBass(band, bar);
        PlayMelody(band, bar);
        PlayDrums(band, noise, bar);
    }
    std::vector<float> samples = Interleave(std::move(band).Finish());
    NormalisePeak(samples, kMusicPeakDbfs);
    return {"", 2, true, std::move(samples)};
}

}  // namespace synth
