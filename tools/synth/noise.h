#pragma once
// White noise from a xorshift generator. Each sound owns its generator with a fixed seed, so the
// rendered files are the same on every run.
#include <cstdint>

namespace synth {

class Noise {
public:
    // Xorshift never leaves the zero state, so zero is replaced by a fixed non-zero seed.
    explicit Noise(std::uint32_t seed) : state_(seed != 0 ? seed : 0x9E3779B9u) {}

    // Uniform in [-1, 1].
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_ * (2.0 / 4294967295.0) - 1.0);
    }

private:
    std::uint32_t state_;
};

}  // namespace synth
