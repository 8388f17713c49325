#pragma once
// The level progress as the player state keeps it, counted in half-percent steps (0 .. 199): a spin
// without any win adds 0.5 %, each credited winning line adds 2 % and a scatter win, credited after
// the lines, adds 100 %; whenever a write reaches 100 % the level rises, the controller's
// levelUpReward is granted and the progress restarts at 0, whatever the excess was.
#include <vector>

namespace report {

constexpr int kProgressSteps = 200;  // 100 % in half-percent steps

constexpr int kLineSteps = 4;  // 2 % a credited line
// Lines from a progress of 0 to the write that reaches 100 %.
constexpr int kLinesPerLevel = (kProgressSteps + kLineSteps - 1) / kLineSteps;

// Applies one spin to progress (0 .. kProgressSteps - 1); returns the number of level-ups it made.
// The lines' writes in closed form, without a loop of as many rounds as lines: the first level
// comes at the line whose write reaches 100 %, each further one kLinesPerLevel lines later, since
// the progress restarts at 0; the lines after the last level count from 0. Inline: the simulation
// applies every spin.
inline int AdvanceProgress(int& progress, int winningLines, bool scatter) {
    if (winningLines == 0 && !scatter) {
        if (++progress < kProgressSteps) return 0;
        progress = 0;
        return 1;
    }
    int ups = 0;
    if (winningLines > 0) {
        const int toLevel = (kProgressSteps - progress + kLineSteps - 1) / kLineSteps;
        if (winningLines < toLevel) {
            progress += kLineSteps * winningLines;
        } else {
            const int after = winningLines - toLevel;
            ups = 1 + after / kLinesPerLevel;
            progress = kLineSteps * (after % kLinesPerLevel);
        }
    }
    if (scatter) {  // +100 % reaches 100 % from anywhere
        progress = 0;
        ++ups;
    }
    return ups;
}

// The long-run level-ups per spin: the stationary distribution of the progress (a Markov chain
// over its 200 values) weighted by each value's expected level-ups. outcomeFractions as in Tally:
// [winningLines * 2 + scatter].
double LevelUpsPerSpin(const std::vector<double>& outcomeFractions);

}  // namespace report
