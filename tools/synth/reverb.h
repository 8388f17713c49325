#pragma once
// A small stereo room: parallel damped combs into series allpasses per channel (the classic
// Schroeder layout), with slightly different delays left and right for width.
#include <array>
#include <vector>

#include "tools/synth/sound.h"

namespace synth {

class Reverb {
public:
    struct Settings {
        float feedback = 0.78f;  // comb feedback: higher rings longer (tail about 1.5 s)
        float damping = 0.3f;    // share of highs lost per echo
    };

    explicit Reverb(Settings settings);

    // Returns only the reverberated signal for one input frame.
    StereoFrame Process(StereoFrame in);

private:
    struct Comb {
        std::vector<float> line;
        std::size_t at = 0;
        float lowpassed = 0.0f;
    };
    struct Allpass {
        std::vector<float> line;
        std::size_t at = 0;
    };
    struct Channel {
        std::array<Comb, 4> combs;
        std::array<Allpass, 2> allpasses;
    };

    float ProcessChannel(Channel& channel, float in) const;

    Settings settings_;
    Channel left_, right_;
};

}  // namespace synth
