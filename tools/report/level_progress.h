#pragma once
// The level progress as the player state keeps it, counted in half-percent steps (0 .. 199): a spin
// without any win adds 0.5 %, each credited winning line adds 2 % and a scatter win, credited after
// the lines, adds 100 %; whenever a write reaches 100 % the level rises, the controller's
// levelUpReward is granted and the progress restarts at 0, whatever the excess was.
#include <vector>

namespace report {

constexpr int kProgressSteps = 200;  // 100 % in half-percent steps

// Applies one spin to progress; returns the number of level-ups it made. Inline: the simulation
// applies every spin.
inline int AdvanceProgress(int& progress, int winningLines, bool scatter) {
    int ups = 0;
    auto raise = [&](int steps) {
        progress += steps;
        if (progress >= kProgressSteps) {
            progress = 0;
            ++ups;
        }
    };
    if (winningLines == 0 && !scatter) {
        raise(1);
        return ups;
    }
    for (int i = 0; i < winningLines; ++i) raise(4);
    if (scatter) raise(kProgressSteps);
    return ups;
}

// The long-run level-ups per spin: the stationary distribution of the progress (a Markov chain
// over its 200 values) weighted by each value's expected level-ups. outcomeFractions as in Tally:
// [winningLines * 2 + scatter].
double LevelUpsPerSpin(const std::vector<double>& outcomeFractions);

}  // namespace report
