#pragma once
// Counts how often something on screen flashes, from one brightness sample per frame (0 dark ..
// 1 bright). A transition is a crossing from below low to above high or back, so the small
// wobbles of an easing never count; a flash is one bright and one dark phase, two transitions.
#include <algorithm>
#include <vector>

namespace Sorvo::testing {

class FlashMeter {
public:
    explicit FlashMeter(float low = 0.25f, float high = 0.75f) : low_(low), high_(high) {}

    void Sample(float level, float dt) {
        seconds_ += dt;
        const int state = level >= high_ ? 1 : level <= low_ ? 0 : -1;
        if (state < 0) return;  // between the thresholds: the state does not change
        if (last_ >= 0 && state != last_) at_.push_back(seconds_);
        last_ = state;
    }

    int Transitions() const { return static_cast<int>(at_.size()); }
    // The most transitions within any one second of the samples.
    int MostTransitionsInASecond() const {
        int most = 0;
        for (size_t i = 0, j = 0; i < at_.size(); ++i) {
            while (j < at_.size() && at_[j] - at_[i] < 1.0f) ++j;
            most = std::max(most, static_cast<int>(j - i));
        }
        return most;
    }
    // Flashes a second while flashing: half the transitions (a flash has two) over the time from
    // the first transition to the last; 0 with fewer than two transitions.
    float FlashesPerSecond() const {
        if (at_.size() < 2) return 0;
        return static_cast<float>(at_.size() - 1) / (2 * (at_.back() - at_.front()));
    }

private:
    float low_, high_;
    int last_ = -1;          // no state seen yet
    std::vector<float> at_;  // times of the transitions
    float seconds_ = 0;
};

}  // namespace Sorvo::testing
