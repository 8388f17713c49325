#pragma once
// The progress line of a long run on a terminal: one line rewritten in place after a carriage
// return (done, spins per second, time left), drawn only once the run has lasted a second and
// then at most four times a second, and wiped when the run ends so the results start clean.
#include <cstdint>
#include <ostream>
#include <string>

namespace report {

// "42.0 % of 1,000,000 spins, 12.35 million spins/s, 0:03 left"; seconds since the start.
std::string ProgressText(uint64_t done, uint64_t total, double seconds);

class ProgressLine {
public:
    ProgressLine(std::ostream& out, uint64_t total) : out_(out), total_(total) {}
    void Update(uint64_t done, double seconds);
    void Finish();

private:
    std::ostream& out_;
    uint64_t total_;
    double drawnAt_ = -1;  // seconds of the last drawing; -1 none yet
    size_t width_ = 0;     // of the longest line drawn, to wipe it
};

}  // namespace report
