/*
 * Turns each input frame into reverberated sound alone: the channels are averaged to mono, and
 * that one value runs through a left and a right chain of parallel combs, then allpasses in
 * series. The delay lines carry state from call to call, so frames must arrive in order.
 */
#include "tools/synth/reverb.h"

#include <cstddef>

namespace synth {
namespace {

// Mutually prime delays in frames at 44.1 kHz, so the echoes do not pile up on one period.
constexpr std::array<std::size_t, 4> kCombFrames = {1116, 1277, 1422, 1557};
constexpr std::array<std::size_t, 2> kAllpassFrames = {556, 341};
// About 0.5 ms. Both sides get the same mono input, so these longer lines are all that makes left
// and right differ.
constexpr std::size_t kRightSpread = 23;
constexpr float kAllpassGain = 0.5f;
constexpr float kInputGain = 0.25f;  // the four combs add up

}  // namespace

Reverb::Reverb(Settings settings) : settings_(settings) {
    for (std::size_t i = 0; i < kCombFrames.size(); ++i) {
        left_.combs[i].line.assign(kCombFrames[i], 0.0f);
        right_.combs[i].line.assign(kCombFrames[i] + kRightSpread, 0.0f);
    }
    for (std::size_t i = 0; i < kAllpassFrames.size(); ++i) {
        left_.allpasses[i].line.assign(kAllpassFrames[i], 0.0f);
        right_.allpasses[i].line.assign(kAllpassFrames[i] + kRightSpread, 0.0f);
    }
}

StereoFrame Reverb::Process(StereoFrame in) {
    const float mono = (in.left + in.right) * 0.5f * kInputGain;
    return {ProcessChannel(left_, mono), ProcessChannel(right_, mono)};
}

float Reverb::ProcessChannel(Channel& channel, float in) const {
    float sum = 0.0f;
    for (Comb& comb : channel.combs) {
        const float delayed = comb.line[comb.at];
        // With damping 0.3 this moves 70% of the way to the delayed sample, so highs die faster
        // than lows with each echo.
        comb.lowpassed += (1.0f - settings_.damping) * (delayed - comb.lowpassed);
        comb.line[comb.at] = in + settings_.feedback * comb.lowpassed;
        if (++comb.at == comb.line.size()) comb.at = 0;
        sum += delayed;
    }
    for (Allpass& allpass : channel.allpasses) {
        const float delayed = allpass.line[allpass.at];
        allpass.line[allpass.at] = sum + kAllpassGain * delayed;
        if (++allpass.at == allpass.line.size()) allpass.at = 0;
        sum = delayed - kAllpassGain * sum;
    }
    return sum;
}

}  // namespace synth
