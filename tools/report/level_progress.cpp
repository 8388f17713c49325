#include "tools/report/level_progress.h"

#include <cmath>
#include <utility>

namespace report {

double LevelUpsPerSpin(const std::vector<double>& q) {
    constexpr int n = kProgressSteps;
    // a[i][j]: the balance equations pi_j = sum_i pi_i P(i, j), transposed, with the first
    // replaced by sum pi = 1; ups[i]: expected level-ups of a spin from progress i.
    std::vector<std::vector<double>> a(n, std::vector<double>(n + 1, 0.0));
    std::vector<double> ups(n, 0.0);
    for (int from = 0; from < n; ++from) {
        a[from][from] -= 1.0;
        for (size_t o = 0; o < q.size(); ++o) {
            if (q[o] <= 0) continue;
            int to = from;
            // The index o packs the outcome: 7 means 3 winning lines plus a scatter win.
            ups[from] += q[o] * AdvanceProgress(to, static_cast<int>(o / 2), o % 2 == 1);
            a[to][from] += q[o];
        }
    }
    // The balance equations alone fix the solution only up to a factor; this row sets the scale.
    for (int j = 0; j < n; ++j) a[0][j] = 1.0;
    a[0][n] = 1.0;
    // Gaussian elimination with partial pivoting.
    for (int c = 0; c < n; ++c) {
        int pivot = c;
        for (int r = c + 1; r < n; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
        std::swap(a[c], a[pivot]);
        if (a[c][c] == 0) continue;
        for (int r = 0; r < n; ++r) {
            if (r == c || a[r][c] == 0) continue;
            const double k = a[r][c] / a[c][c];
            for (int j = c; j <= n; ++j) a[r][j] -= k * a[c][j];
        }
    }
    double rate = 0;
    for (int i = 0; i < n; ++i)
        if (a[i][i] != 0) rate += a[i][n] / a[i][i] * ups[i];
    return rate;
}

}  // namespace report
