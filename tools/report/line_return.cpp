/*
 * Computes a line's expected return by recursion over the reels. Visit fixes one symbol per reel
 * and multiplies in its probability; when every reel has one, Score finds the entry to pay and
 * adds its weighted figures to the result.
 */
#include "tools/report/line_return.h"

namespace report {

namespace {

struct Walk {
    const std::vector<std::vector<float>>& probs;
    const std::vector<Sorvo::PayLine>& table;
    std::vector<int> symbols;
    LineReturn result;

    void Visit(size_t reel, double p) {
        if (reel == probs.size()) {
            Score(p);
            return;
        }
        for (size_t id = 0; id < probs[reel].size(); ++id) {
            // Skipping a symbol that cannot appear cuts off every combination below it.
            if (probs[reel][id] <= 0) continue;
            symbols[reel] = static_cast<int>(id);
            Visit(reel + 1, p * probs[reel][id]);
        }
    }

    void Score(double p) {
        const Sorvo::PayLine* best = nullptr;
        for (const Sorvo::PayLine& entry : table) {
            if (!entry.Matches(symbols)) continue;
            if (!best || Sorvo::WinReplaces(best->pay, best->freeSpins, entry.pay, entry.freeSpins))
                best = &entry;
        }
        if (!best) return;
        result.payPercent += p * best->pay * 100.0;
        result.freeSpinsPerSpin += p * best->freeSpins;
        result.hitRate += p;
    }
};

}  // namespace

LineReturn ComputeLineReturn(const std::vector<std::vector<float>>& reelProbabilities,
                             const std::vector<Sorvo::PayLine>& payTableFull) {
    Walk walk{reelProbabilities, payTableFull, std::vector<int>(reelProbabilities.size(), 0), {}};
    // Without reels, Visit would score an empty combination with probability 1; the result stays
    // zero instead.
    if (!reelProbabilities.empty()) walk.Visit(0, 1.0);
    return walk.result;
}

}  // namespace report
