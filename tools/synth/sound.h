#pragma once
// The rendered form of a sound before it is written out, and the units the synthesiser works in.
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

namespace synth {

inline constexpr int kSampleRate = 44100;

// Peak levels in dB below full scale: effects stand out, the music stays behind them.
inline constexpr double kEffectPeakDbfs = -3.0;
inline constexpr double kMusicPeakDbfs = -6.0;

// A mono signal, full scale -1 ... 1.
using Mono = std::vector<float>;

struct StereoFrame {
    float left = 0.0f;
    float right = 0.0f;
};
using Stereo = std::vector<StereoFrame>;

struct Sound {
    std::string name;            // file stem: "click" is written as click.wav
    int channels = 1;            // 1 = mono, 2 = stereo (samples interleaved left, right)
    bool loops = false;          // the last frame runs on into the first
    std::vector<float> samples;  // full scale -1 ... 1
};

inline std::size_t SecondsToFrames(double seconds) {
    return static_cast<std::size_t>(std::lround(seconds * kSampleRate));
}

inline double FrameToSeconds(std::size_t frame) {
    return static_cast<double>(frame) / kSampleRate;
}

}  // namespace synth
