#include "tools/report/exact_maths.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace report {

unsigned ThreadCount(unsigned asked) {
    if (asked > 0) return asked;
    // hardware_concurrency returns 0 when the count is unknown, hence the floor of 1.
    return std::max(1u, std::thread::hardware_concurrency());
}

LineMaths ExactLineMaths(const MachineTables& t) {
    const size_t reels = t.Reels();
    // Per reel: the symbols it holds and their probabilities.
    std::vector<std::vector<std::pair<int, double>>> held(reels);
    for (size_t r = 0; r < reels; ++r) {
        std::vector<int> count(static_cast<size_t>(t.SymbolCount()), 0);
        for (int id : t.Strips()[r]) ++count[static_cast<size_t>(id)];
        const double length = static_cast<double>(t.Strips()[r].size());
        // Symbols absent from the strip are left out, so the walk below spends no step on a zero
        // probability. A strip of 20 stops with symbol 4 on 3 of them gives {4, 0.15}.
        for (int id = 0; id < t.SymbolCount(); ++id)
            if (count[static_cast<size_t>(id)] > 0)
                held[r].push_back({id, count[static_cast<size_t>(id)] / length});
    }
    LineMaths m;
    m.entryProbability.assign(t.PayTableFull().size(), 0.0);
    std::vector<int> symbols(reels, 0);
    std::vector<size_t> pick(reels, 0);
    std::vector<double> prob(reels + 1, 1.0);
    // Odometer over the held symbols, the probability kept as a running product per depth.
    size_t depth = 0;
    while (true) {
        if (depth == reels) {
            const int e = t.BestEntry(symbols.data());
            if (e >= 0) m.entryProbability[static_cast<size_t>(e)] += prob[reels];
            // The last reel advances first; a reel that runs out returns to its first symbol and
            // carries to the one before. With 2 symbols held on each of 3 reels, picks 0,1,1
            // become 1,0,0 and the walk resumes at reel 0.
            while (depth > 0 && ++pick[depth - 1] == held[depth - 1].size()) {
                pick[depth - 1] = 0;
                --depth;
            }
            if (depth == 0) break;
            --depth;
        }
        const auto& [id, p] = held[depth][pick[depth]];
        symbols[depth] = id;
        // prob[depth] still holds the product of the unchanged reels before this one, so a step
        // deep in the walk costs one multiplication.
        prob[depth + 1] = prob[depth] * p;
        ++depth;
    }
    for (size_t e = 0; e < m.entryProbability.size(); ++e) {
        const double p = m.entryProbability[e];
        m.payPercent += 100.0 * p * t.PayTableFull()[e].pay;
        m.freeSpinsPerLine += p * t.PayTableFull()[e].freeSpins;
        m.hitRate += p;
    }
    return m;
}

namespace {

// Reels whose stops a task fixes: enough tasks to share out, the last reel always walked.
size_t LeadReels(size_t reels) {
    // Two reels of 30 stops give 900 tasks. A two-reel machine fixes one reel, a one-reel machine
    // none, which leaves a single task.
    return reels >= 3 ? 2 : reels - 1;
}

// Walks the reels from the third on for fixed stops of the first two, keeping each line's partial
// tuple index per depth, and tallies every combination.
class CycleWalk {
public:
    CycleWalk(const MachineTables& t, Tally& out)
        : t_(t), out_(out), reels_(t.Reels()), lines_(t.Lines()), stops_(reels_, 0) {
        // Depth 0 stays at zero: it is the empty sum each line starts from.
        partial_.assign((reels_ + 1) * lines_, 0);
        lastRows_.resize(lines_);
        for (size_t l = 0; l < lines_; ++l) lastRows_[l] = t.Rows()[l][reels_ - 1];
    }

    void From(size_t first) {
        // first: a flat index over the leading reels' stops (one or two of them).
        const size_t lead = LeadReels(reels_);
        for (size_t r = lead; r-- > 0;) {
            const size_t n = t_.Strips()[r].size();
            stops_[r] = static_cast<int>(first % n);
            first /= n;
        }
        if (t_.LooksUpFeatures() && lead == 2) {
            Listed<true>(static_cast<size_t>(stops_[0]) * t_.Strips()[1].size() +
                         static_cast<size_t>(stops_[1]));
            return;
        }
        if (t_.Evaluated()) {
            Evaluated(lead);
            return;
        }
        if (!t_.HasTupleTable() || reels_ > MachineTables::kMaxFastReels) {
            Slow(lead);
            return;
        }
        if (lead == 2 && t_.HasLineLookup()) {
            Listed<false>(static_cast<size_t>(stops_[0]) * t_.Strips()[1].size() +
                          static_cast<size_t>(stops_[1]));
            return;
        }
        for (size_t r = 0; r < lead; ++r) Extend(r);
        Walk(lead);
    }

private:
    void Extend(size_t r) {
        const uint32_t* cells = t_.CellOffsets(r, stops_[r]);
        const uint32_t* in = partial_.data() + r * lines_;
        uint32_t* out = partial_.data() + (r + 1) * lines_;
        // A line's tuple index is a sum of one offset per reel. Each depth has its own slice, so
        // trying the next stop of reel r overwrites depth r + 1 and leaves the earlier sums
        // intact.
        for (size_t l = 0; l < lines_; ++l) out[l] = in[l] + cells[t_.Rows()[l][r]];
    }

    void Walk(size_t r) {
        const int n = static_cast<int>(t_.Strips()[r].size());
        if (r + 1 < reels_) {
            for (int s = 0; s < n; ++s) {
                stops_[r] = s;
                Extend(r);
                Walk(r + 1);
            }
            return;
        }
        // A scatter win needs a scatter tile on each reel, so the reels before the last are
        // settled once here and the loop tests only its own.
        bool scatterBefore = t_.UseScatter();
        for (size_t k = 0; k + 1 < reels_ && scatterBefore; ++k)
            scatterBefore = t_.ScatterTiles(k, stops_[k]) > 0;
        const uint32_t* in = partial_.data() + r * lines_;
        for (int s = 0; s < n; ++s) {
            const uint32_t* cells = t_.CellOffsets(r, s);
            SpinValue v;
            for (size_t l = 0; l < lines_; ++l) {
                const int e = t_.TupleEntry(in[l] + cells[lastRows_[l]]);
                if (e < 0) continue;
                ++v.winningLines;
                v.coins += t_.Pay(e);
                v.freeSpins += t_.FreeSpins(e);
            }
            v.scatter = scatterBefore && t_.ScatterTiles(r, s) > 0;
            out_.Add(v);
        }
    }

    // The first two reels' stops fixed at pair: only the lines whose first two symbols start some
    // win are walked, from their blocks on (the others read block 0 in every combination of the
    // task, which wins nothing), and the combinations that win nothing are counted apart
    // (Tally::AddQuiet). kFeatures: a line machine with features, its scatter pays, round and
    // wins by leading symbol as the evaluation has them (MachineTables::LooksUpFeatures).
    template <bool kFeatures>
    void Listed(size_t pair) {
        k_ = t_.Lookup();
        listed_.clear();
        for (uint32_t i = k_.pairStart[pair]; i < k_.pairStart[pair + 1]; ++i)
            listed_.push_back(k_.pairLines[i]);
        for (size_t i = 0; i < listed_.size(); ++i) partial_[2 * lines_ + i] = listed_[i].block;
        ListedWalk<kFeatures>(2);
    }

    template <bool kFeatures>
    void ListedWalk(size_t r) {
        const int n = static_cast<int>(t_.Strips()[r].size());
        const size_t m = listed_.size();
        if (r + 1 < reels_) {
            const uint32_t* in = partial_.data() + r * lines_;
            uint32_t* out = partial_.data() + (r + 1) * lines_;
            for (int s = 0; s < n; ++s) {
                stops_[r] = s;
                const uint32_t* cells = k_.cells[r] + static_cast<size_t>(s) * lines_;
                for (size_t i = 0; i < m; ++i) out[i] = in[i] + cells[listed_[i].line];
                ListedWalk<kFeatures>(r + 1);
            }
            return;
        }
        bool scatterBefore = t_.UseScatter();
        int inViewBefore = 0;
        for (size_t k = 0; k + 1 < reels_; ++k) {
            scatterBefore &= t_.ScatterTiles(k, stops_[k]) > 0;
            inViewBefore += t_.ScatterTiles(k, stops_[k]);
        }
        const uint32_t* in = partial_.data() + r * lines_;
        uint64_t quiet = 0;
        for (int s = 0; s < n; ++s) {
            const uint32_t* cells = k_.cells[r] + static_cast<size_t>(s) * lines_;
            SpinValue v;
            for (size_t i = 0; i < m; ++i) {
                const uint16_t e = k_.rest[in[i] + cells[listed_[i].line]];
                v.winningLines += e != 0;
                v.coins += k_.pays[e];
                v.freeSpins += k_.frees[e];
                if constexpr (kFeatures) {
                    const int lead = k_.leads[e];
                    if (e != 0 && lead >= 0 && static_cast<size_t>(lead) < out_.symbolCoins.size())
                        out_.symbolCoins[static_cast<size_t>(lead)] +=
                            static_cast<uint64_t>(k_.pays[e]);
                }
            }
            v.scatter = scatterBefore && t_.ScatterTiles(r, s) > 0;
            if constexpr (kFeatures) {
                const int inView = inViewBefore + t_.ScatterTiles(r, s);
                v.scatterCoins = k_.scatterPays[inView];
                v.roundSpins = k_.roundSpins[inView];
            }
            // The scatter pays and the round only where there are any: the test reads them back
            // from memory otherwise, on every combination.
            bool wonNothing = v.winningLines == 0 && !v.scatter;
            if constexpr (kFeatures) wonNothing &= v.scatterCoins == 0 && v.roundSpins == 0;
            if (wonNothing)
                ++quiet;
            else
                out_.Add(v);
        }
        out_.AddQuiet(quiet);
    }

    // A machine with features: every combination through the game's evaluation, the request made
    // once per walk and only its stops changed.
    void Evaluated(size_t lead) {
        if (request_.stops.empty()) request_ = t_.Request();
        for (size_t r = 0; r < lead; ++r) request_.stops[r] = stops_[r];
        for (size_t r = lead; r < reels_; ++r) request_.stops[r] = 0;
        while (true) {
            const Sorvo::SpinResult result = Sorvo::Evaluate(t_.Model(), request_);
            out_.Add(MachineTables::ValueOf(result));
            out_.AddSymbols(result);
            size_t r = reels_;
            for (; r > lead; --r) {
                int& stop = request_.stops[r - 1];
                if (++stop < static_cast<int>(t_.Strips()[r - 1].size())) break;
                stop = 0;
            }
            if (r == lead) return;
        }
    }

    void Slow(size_t r) {
        if (r == reels_) {
            out_.Add(t_.Evaluate(stops_.data()));
            return;
        }
        for (int s = 0; s < static_cast<int>(t_.Strips()[r].size()); ++s) {
            stops_[r] = s;
            Slow(r + 1);
        }
    }

    const MachineTables& t_;
    Tally& out_;
    size_t reels_, lines_;
    std::vector<int> stops_;
    std::vector<uint32_t> partial_;  // [depth * lines + line]
    std::vector<int> lastRows_;
    LineLookup k_;
    std::vector<PairLine> listed_;  // the task's lines that can win, with their blocks
    Sorvo::SpinRequest request_;
};

}  // namespace

Tally EnumerateCycle(const MachineTables& t, unsigned threads) {
    size_t tasks = 1;
    for (size_t r = 0; r < LeadReels(t.Reels()); ++r) tasks *= t.Strips()[r].size();
    const unsigned workers = std::min<unsigned>(ThreadCount(threads), static_cast<unsigned>(tasks));
    // Each task tallies into a Tally its thread made (its counters and arrays on that thread's
    // own cache lines, never beside another thread's), kept apart until the end; the tasks are
    // then merged in task order, so the sums do not depend on which thread ran which task.
    std::vector<Tally> parts(tasks);
    std::atomic<size_t> next{0};
    auto work = [&] {
        Tally tally(t);
        CycleWalk walk(t, tally);
        for (size_t task; (task = next.fetch_add(1)) < tasks;) {
            tally = Tally(t);
            walk.From(task);
            parts[task] = std::move(tally);
        }
    };
    std::vector<std::thread> pool;
    for (unsigned w = 1; w < workers; ++w) pool.emplace_back(work);
    work();
    for (auto& th : pool) th.join();
    Tally total(t);
    for (const Tally& part : parts) total.Merge(part);
    return total;
}

}  // namespace report
