#include "tools/report/ways_maths.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include "game/core/evaluation.h"

namespace report {

namespace {

constexpr int64_t kWinCap = int64_t{1} << 30;  // the evaluation's cap on one win's coins

// A symbol that some run pays, with its entry for every run length (index run - 1).
struct Payer {
    int symbol = 0;
    std::vector<const Sorvo::PayLine*> entry;
    std::vector<size_t> length;
    size_t shortest = 0;  // the fewest reels any of its entries needs
};

std::vector<Payer> Payers(const Sorvo::MachineModel& m) {
    std::vector<Payer> payers;
    const size_t reels = m.Reels();
    for (int s = 0; s < m.symbolCount; ++s) {
        if (s == m.scatter || s == m.wild) continue;
        Payer p;
        p.symbol = s;
        for (size_t run = 1; run <= reels; ++run) {
            size_t length = 0;
            p.entry.push_back(Sorvo::WaysEntry(m, s, run, &length));
            p.length.push_back(length);
            if (p.entry.back() && p.shortest == 0) p.shortest = length;
        }
        if (p.shortest > 0) payers.push_back(std::move(p));
    }
    return payers;
}

// One reel at one stop, as the ways wins see it: per payer whether it is there and its ways
// (plain cells plus wilds times their multiplier), and the scatters visible before a wild expands.
struct Stop {
    std::vector<int> weighted;  // per payer; 0 when not there
    uint64_t here = 0;          // payers there, one bit each
    int scatters = 0;
};

std::vector<Stop> Stops(const Sorvo::MachineModel& m, size_t reel,
                        const std::vector<Payer>& payers) {
    std::vector<Stop> stops(m.strips[reel].size());
    const int multiplier = std::max(1, m.features.wildMultiplier);
    for (size_t s = 0; s < stops.size(); ++s) {
        int cells[Sorvo::MachineModel::kRows];
        bool wild = false;
        for (int row = 0; row < Sorvo::MachineModel::kRows; ++row) {
            cells[row] = m.Cell(reel, static_cast<int>(s), row);
            stops[s].scatters += m.scatter >= 0 && cells[row] == m.scatter;
            wild |= m.wild >= 0 && cells[row] == m.wild;
        }
        if (m.features.expandingWild && wild) std::fill(std::begin(cells), std::end(cells), m.wild);
        for (size_t j = 0; j < payers.size(); ++j) {
            int plain = 0, wilds = 0;
            for (int id : cells) {
                plain += id == payers[j].symbol;
                wilds += reel > 0 && id == m.wild;  // a wild on the first reel leads no win
            }
            const int w = plain + wilds * multiplier;
            stops[s].weighted.push_back(w);
            if (plain + wilds > 0) stops[s].here |= uint64_t{1} << j;
        }
    }
    return stops;
}

// The scatter pay of a count, as the evaluation takes it (the last of the pays the count reaches).
int64_t ScatterTimes(const Sorvo::MachineModel& m, int count) {
    int64_t times = 0;
    for (const Sorvo::ScatterPay& pay : m.features.scatterPays)
        if (count >= pay.count) times = pay.timesBet;
    return times;
}

bool Triggers(const Sorvo::MachineModel& m, int count) {
    const Sorvo::FreeSpinRound& round = m.features.freeSpinRound;
    return round.spins > 0 && round.StartsAt(count);
}

}  // namespace

bool WaysFactorise(const Sorvo::MachineModel& m) {
    if (!m.features.ways || m.Reels() == 0) return false;
    for (const auto& strip : m.strips)
        if (strip.empty()) return false;
    const std::vector<Payer> payers = Payers(m);
    if (payers.size() > 64) return false;
    std::vector<std::vector<int>> most(m.Reels(), std::vector<int>(payers.size(), 0));
    for (size_t r = 0; r < m.Reels(); ++r)
        for (const Stop& s : Stops(m, r, payers))
            for (size_t j = 0; j < payers.size(); ++j)
                most[r][j] = std::max(most[r][j], s.weighted[j]);
    for (size_t j = 0; j < payers.size(); ++j)
        for (size_t run = 1; run <= m.Reels(); ++run) {
            const Sorvo::PayLine* e = payers[j].entry[run - 1];
            if (!e) continue;
            int64_t coins = std::max(0, e->pay);
            for (size_t r = 0; r < payers[j].length[run - 1] && coins < kWinCap; ++r)
                coins *= most[r][j];
            if (coins >= kWinCap) return false;
        }
    return true;
}

WaysFigures WaysMaths(const Sorvo::MachineModel& m) {
    WaysFigures f;
    const size_t reels = m.Reels();
    const std::vector<Payer> payers = Payers(m);
    std::vector<std::vector<Stop>> reelStops;  // each reel's stops, for both walks below
    for (size_t r = 0; r < reels; ++r) reelStops.push_back(Stops(m, r, payers));
    const size_t n = payers.size();
    // Per reel: each payer's chance to be there and its expected ways, the scatter count's
    // distribution, and the stops grouped by what the walk below tells apart.
    std::vector<std::vector<double>> here(reels, std::vector<double>(n, 0.0));
    std::vector<std::vector<double>> ways(reels, std::vector<double>(n, 0.0));
    std::vector<std::vector<double>> scatters(reels);
    std::vector<std::map<std::pair<uint64_t, int>, double>> kinds(reels);
    for (size_t r = 0; r < reels; ++r) {
        const std::vector<Stop>& stops = reelStops[r];
        const double share = 1.0 / static_cast<double>(stops.size());
        for (const Stop& s : stops) {
            for (size_t j = 0; j < n; ++j) {
                here[r][j] += s.weighted[j] > 0 ? share : 0.0;
                ways[r][j] += s.weighted[j] * share;
            }
            if (scatters[r].size() <= static_cast<size_t>(s.scatters))
                scatters[r].resize(static_cast<size_t>(s.scatters) + 1, 0.0);
            scatters[r][static_cast<size_t>(s.scatters)] += share;
            kinds[r][{s.here, s.scatters}] += share;
        }
    }

    // A payer's run is R reels when the first R show it and the next does not; its entry for R
    // spans k <= R reels, whose ways multiply.
    double coins = 0;
    for (size_t j = 0; j < n; ++j)
        for (size_t run = 1; run <= reels; ++run) {
            const Sorvo::PayLine* e = payers[j].entry[run - 1];
            if (!e) continue;
            const size_t k = payers[j].length[run - 1];
            double p = run < reels ? 1.0 - here[run][j] : 1.0, w = 1.0;
            for (size_t r = 0; r < run; ++r) {
                p *= here[r][j];
                w *= r < k ? ways[r][j] : here[r][j];
            }
            coins += e->pay * w * (run < reels ? 1.0 - here[run][j] : 1.0);
            f.freeSpinsPerSpin += e->freeSpins * p;
        }
    const double bet = static_cast<double>(m.TotalBet(1, 0));
    f.lineReturn = 100.0 * coins / bet;

    // The scatters' count over all reels.
    std::vector<double> count{1.0};
    for (size_t r = 0; r < reels; ++r) {
        std::vector<double> next(count.size() + scatters[r].size() - 1, 0.0);
        for (size_t a = 0; a < count.size(); ++a)
            for (size_t b = 0; b < scatters[r].size(); ++b)
                next[a + b] += count[a] * scatters[r][b];
        count = std::move(next);
    }
    for (size_t c = 0; c < count.size(); ++c) {
        f.scatterPayReturn += 100.0 * count[c] * static_cast<double>(ScatterTimes(m, int(c)));
        if (Triggers(m, static_cast<int>(c))) f.roundTriggerRate += count[c];
    }

    // One spin's second moment. A payer's coins for run R are its pay times a product over reels
    // of one of four kinds of factor: its ways (the k reels its entry spans), whether it is there
    // (the rest of the run), whether it is not (the reel that ends the run), 1 (the reels after);
    // two payers' coins multiply reel by reel, and so does a payer's with the scatters' count.
    enum Kind { Ways, There, Absent, Any };
    auto factor = [](size_t r, size_t run, size_t k) {
        return r < k ? Ways : r < run ? There : r == run ? Absent : Any;
    };
    // [reel][j][j'][a][b]: E[a of payer j times b of payer j'] on that reel; [reel][j][a][count]:
    // E[a of payer j, that count of scatters on the reel].
    std::vector<std::vector<double>> pair(reels, std::vector<double>(n * n * 16, 0.0));
    std::vector<std::vector<double>> withCount(reels);
    for (size_t r = 0; r < reels; ++r) {
        const std::vector<Stop>& stops = reelStops[r];
        const size_t counts = scatters[r].size();
        withCount[r].assign(n * 4 * counts, 0.0);
        const double share = 1.0 / static_cast<double>(stops.size());
        std::vector<double> value(n * 4);
        for (const Stop& s : stops) {
            for (size_t j = 0; j < n; ++j) {
                const bool there = s.weighted[j] > 0;
                value[j * 4 + Ways] = s.weighted[j];
                value[j * 4 + There] = there ? 1.0 : 0.0;
                value[j * 4 + Absent] = there ? 0.0 : 1.0;
                value[j * 4 + Any] = 1.0;
            }
            for (size_t j = 0; j < n; ++j)
                for (size_t i = 0; i < n; ++i)
                    for (size_t a = 0; a < 4; ++a)
                        for (size_t b = 0; b < 4; ++b)
                            pair[r][((j * n + i) * 4 + a) * 4 + b] +=
                                value[j * 4 + a] * value[i * 4 + b] * share;
            for (size_t j = 0; j < n; ++j)
                for (size_t a = 0; a < 4; ++a)
                    withCount[r][(j * 4 + a) * counts + static_cast<size_t>(s.scatters)] +=
                        value[j * 4 + a] * share;
        }
    }
    double square = 0;  // E[C^2], coins of the ways wins and the scatter pay together
    for (size_t j = 0; j < n; ++j)
        for (size_t run = 1; run <= reels; ++run) {
            const Sorvo::PayLine* e = payers[j].entry[run - 1];
            if (!e) continue;
            const size_t k = payers[j].length[run - 1];
            for (size_t i = 0; i < n; ++i)
                for (size_t run2 = 1; run2 <= reels; ++run2) {
                    const Sorvo::PayLine* e2 = payers[i].entry[run2 - 1];
                    if (!e2) continue;
                    const size_t k2 = payers[i].length[run2 - 1];
                    double product = static_cast<double>(e->pay) * e2->pay;
                    for (size_t r = 0; r < reels && product != 0; ++r)
                        product *= pair[r][((j * n + i) * 4 + factor(r, run, k)) * 4 +
                                           factor(r, run2, k2)];
                    square += product;
                }
            // With the scatter pay: the payer's factors and the count convolved over the reels.
            std::vector<double> joint{1.0};
            for (size_t r = 0; r < reels; ++r) {
                const size_t counts = scatters[r].size();
                const double* v = &withCount[r][(j * 4 + factor(r, run, k)) * counts];
                std::vector<double> next(joint.size() + counts - 1, 0.0);
                for (size_t a = 0; a < joint.size(); ++a)
                    for (size_t b = 0; b < counts; ++b) next[a + b] += joint[a] * v[b];
                joint = std::move(next);
            }
            for (size_t c = 0; c < joint.size(); ++c)
                square += 2.0 * e->pay * joint[c] * bet *
                          static_cast<double>(ScatterTimes(m, static_cast<int>(c)));
        }
    double scatterCoins = 0;
    for (size_t c = 0; c < count.size(); ++c) {
        const double coinsOf = bet * static_cast<double>(ScatterTimes(m, static_cast<int>(c)));
        square += count[c] * coinsOf * coinsOf;
        scatterCoins += count[c] * coinsOf;
    }
    const double mean = coins + scatterCoins;
    f.standardDeviation = std::sqrt(std::max(0.0, square - mean * mean)) / bet;

    // Spins without any win: the walk over the reels keeps the payers still running (none long
    // enough to pay yet), the scatters so far and whether every reel showed one.
    using State = std::tuple<uint64_t, int, bool>;
    std::map<State, double> states{
        {{n == 64 ? ~uint64_t{0} : (uint64_t{1} << n) - 1, 0, true}, 1.0}};
    for (size_t r = 0; r < reels; ++r) {
        uint64_t pays = 0;  // payers that win once they run through this reel
        for (size_t j = 0; j < n; ++j)
            if (payers[j].shortest <= r + 1) pays |= uint64_t{1} << j;
        std::map<State, double> next;
        for (const auto& [state, p] : states) {
            const auto& [running, seen, every] = state;
            for (const auto& [kind, q] : kinds[r]) {
                const uint64_t still = running & kind.first;
                if (still & pays) continue;  // a ways win
                next[{still, seen + kind.second, every && kind.second > 0}] += p * q;
            }
        }
        states = std::move(next);
    }
    double none = 0;
    for (const auto& [state, p] : states) {
        const auto& [running, seen, every] = state;
        const bool scatterWin = m.scatter >= 0 && every;
        if (!scatterWin && ScatterTimes(m, seen) <= 0 && !Triggers(m, seen)) none += p;
    }
    f.hitFrequency = 1.0 - none;
    return f;
}

}  // namespace report
