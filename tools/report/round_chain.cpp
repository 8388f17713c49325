#include "tools/report/round_chain.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace report {

int SpinsLeftAfter(const Sorvo::FreeSpinRound& round, int left, bool retriggered) {
    const int after = std::max(0, left - 1);
    return retriggered ? std::min(round.cap, after + round.spins) : after;
}

std::vector<double> RoundLengths(const Sorvo::FreeSpinRound& round, double p) {
    Sorvo::FreeSpinRound capped = round;
    capped.cap = std::max(round.cap, round.spins);
    const int cap = capped.cap;
    if (cap <= 0) return {0.0};
    if (p >= 1.0)  // every spin adds spins: the round never ends
        return std::vector<double>(static_cast<size_t>(cap) + 1,
                                   std::numeric_limits<double>::infinity());
    // L(0) = 0; for n >= 1: L(n) - p L(after a retrigger) - (1 - p) L(n - 1) = 1. The unknowns
    // are L(1) .. L(cap); a[i][j] holds row n = i + 1, column L(j + 1), then the right side.
    const size_t size = static_cast<size_t>(cap);
    std::vector<std::vector<double>> a(size, std::vector<double>(size + 1, 0.0));
    for (int n = 1; n <= cap; ++n) {
        std::vector<double>& row = a[static_cast<size_t>(n - 1)];
        row[static_cast<size_t>(n - 1)] += 1.0;
        const int up = SpinsLeftAfter(capped, n, true);
        const int down = n - 1;
        if (up > 0) row[static_cast<size_t>(up - 1)] -= p;
        if (down > 0) row[static_cast<size_t>(down - 1)] -= 1.0 - p;
        row[size] = 1.0;
    }
    // Gaussian elimination with partial pivoting; the system is diagonally dominant, and regular
    // while p < 1 (from any state a run of spins without a retrigger ends the round).
    for (size_t c = 0; c < size; ++c) {
        size_t pivot = c;
        for (size_t r = c + 1; r < size; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
        std::swap(a[c], a[pivot]);
        if (a[c][c] == 0) continue;
        for (size_t r = c + 1; r < size; ++r) {
            if (a[r][c] == 0) continue;
            const double k = a[r][c] / a[c][c];
            for (size_t j = c; j <= size; ++j) a[r][j] -= k * a[c][j];
        }
    }
    std::vector<double> lengths(size + 1, 0.0);  // back substitution
    for (size_t i = size; i-- > 0;) {
        double v = a[i][size];
        for (size_t j = i + 1; j < size; ++j) v -= a[i][j] * lengths[j + 1];
        lengths[i + 1] = a[i][i] != 0 ? v / a[i][i] : std::numeric_limits<double>::infinity();
    }
    return lengths;
}

double RoundLength(const Sorvo::FreeSpinRound& round, double retrigger) {
    if (round.scatters <= 0 || round.spins <= 0) return 0.0;
    return RoundLengths(round, retrigger)[static_cast<size_t>(round.spins)];
}

}  // namespace report
