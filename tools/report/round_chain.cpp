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

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// A round whose cap holds at least the spins it starts with.
Sorvo::FreeSpinRound Capped(const Sorvo::FreeSpinRound& round) {
    Sorvo::FreeSpinRound capped = round;
    capped.cap = std::max(round.cap, round.spins);
    return capped;
}

// Solves x(0) = 0, x(n) = r(n) + p x(after a retrigger) + (1 - p) x(n - 1) for n = 1 .. cap, for
// each right side r (r[k][n - 1] is r(n) of the k-th); gives x(0) .. x(cap) for each. The unknowns
// are x(1) .. x(cap); a[i][j] holds row n = i + 1, column x(j + 1), then the right sides.
std::vector<std::vector<double>> SolveChain(const Sorvo::FreeSpinRound& capped, double p,
                                            const std::vector<std::vector<double>>& sides) {
    const size_t size = static_cast<size_t>(capped.cap), width = size + sides.size();
    std::vector<std::vector<double>> a(size, std::vector<double>(width, 0.0));
    for (int n = 1; n <= capped.cap; ++n) {
        std::vector<double>& row = a[static_cast<size_t>(n - 1)];
        row[static_cast<size_t>(n - 1)] += 1.0;
        const int up = SpinsLeftAfter(capped, n, true);
        const int down = n - 1;
        if (up > 0) row[static_cast<size_t>(up - 1)] -= p;
        if (down > 0) row[static_cast<size_t>(down - 1)] -= 1.0 - p;
        for (size_t k = 0; k < sides.size(); ++k)
            row[size + k] = sides[k][static_cast<size_t>(n - 1)];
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
            for (size_t j = c; j < width; ++j) a[r][j] -= k * a[c][j];
        }
    }
    std::vector<std::vector<double>> x(sides.size(), std::vector<double>(size + 1, 0.0));
    for (size_t k = 0; k < sides.size(); ++k)
        for (size_t i = size; i-- > 0;) {  // back substitution
            double v = a[i][size + k];
            for (size_t j = i + 1; j < size; ++j) v -= a[i][j] * x[k][j + 1];
            x[k][i + 1] = a[i][i] != 0 ? v / a[i][i] : kInfinity;
        }
    return x;
}

}  // namespace

std::vector<double> RoundLengths(const Sorvo::FreeSpinRound& round, double p) {
    const Sorvo::FreeSpinRound capped = Capped(round);
    if (capped.cap <= 0) return {0.0};
    if (p >= 1.0)  // every spin adds spins: the round never ends
        return std::vector<double>(static_cast<size_t>(capped.cap) + 1, kInfinity);
    // L(0) = 0; for n >= 1: L(n) = 1 + p L(after a retrigger) + (1 - p) L(n - 1).
    return SolveChain(capped, p, {std::vector<double>(static_cast<size_t>(capped.cap), 1.0)})[0];
}

double RoundLength(const Sorvo::FreeSpinRound& round, double retrigger) {
    if (!round.On() || round.spins <= 0) return 0.0;
    return RoundLengths(round, retrigger)[static_cast<size_t>(round.spins)];
}

RoundMoments RoundTotals(const Sorvo::FreeSpinRound& round, const SpinMoments& spin) {
    RoundMoments out;
    if (!round.On() || round.spins <= 0) return out;
    const double p = spin.retrigger;
    if (p >= 1.0) return {kInfinity, kInfinity, kInfinity, kInfinity, kInfinity};
    const Sorvo::FreeSpinRound capped = Capped(round);
    // With n spins left the round credits X(n) = v + X(n'): v = (m C, F) of its next spin, n' the
    // spins left after it. X(n') depends only on n' (later spins are drawn anew), so with
    // a(n) = E[X(n)] = E[v] L(n) (Wald) and b(n) = E[X_i(n) X_j(n)] for the pairs (Y, Y), (Z, Z),
    // (Y, Z): b(n) = E[v_i v_j] + E[v_i a_j(n')] + E[v_j a_i(n')] + E[b(n')], where
    // E[v_i a_j(n')] = E[v_i I] a_j(up) + E[v_i (1 - I)] a_j(n - 1): the same chain as the
    // lengths with another right side.
    const std::vector<double> lengths = RoundLengths(round, p);
    const double m = round.multiplier;
    const double mean[2] = {m * spin.coins, spin.spins};
    const double onRetrigger[2] = {m * spin.coinsOnRetrigger, spin.spinsOnRetrigger};
    const double products[3] = {m * m * spin.coinsSquared, spin.spinsSquared,
                                m * spin.coinsTimesSpins};
    const int pairs[3][2] = {{0, 0}, {1, 1}, {0, 1}};
    const size_t size = static_cast<size_t>(capped.cap);
    std::vector<std::vector<double>> sides(3, std::vector<double>(size, 0.0));
    for (int n = 1; n <= capped.cap; ++n) {
        const double up = lengths[static_cast<size_t>(SpinsLeftAfter(capped, n, true))];
        const double down = lengths[static_cast<size_t>(n - 1)];
        for (size_t k = 0; k < 3; ++k) {
            const int i = pairs[k][0], j = pairs[k][1];
            auto cross = [&](int x, int y) {  // E[v_x a_y(n')]
                return onRetrigger[x] * mean[y] * up + (mean[x] - onRetrigger[x]) * mean[y] * down;
            };
            sides[k][static_cast<size_t>(n - 1)] = products[k] + cross(i, j) + cross(j, i);
        }
    }
    const std::vector<std::vector<double>> b = SolveChain(capped, p, sides);
    const size_t start = static_cast<size_t>(round.spins);
    out.coins = mean[0] * lengths[start];
    out.spins = mean[1] * lengths[start];
    out.coinsSquared = b[0][start];
    out.spinsSquared = b[1][start];
    out.coinsTimesSpins = b[2][start];
    return out;
}

}  // namespace report
