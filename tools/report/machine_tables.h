#pragma once
// A machine's maths as precomputed tables, taken from the very objects the game builds (strips,
// the full pay table with its wild variants, the pay lines' rows), so every figure follows the
// game's own rules. A spin is then evaluated from its stop indices alone: each reel's window is
// strip[stop + 1] (top), strip[stop] (middle), strip[stop - 1] (bottom), and each line's symbol
// tuple is looked up in a table holding, for every tuple, the pay-table entry the win evaluation
// keeps (the first match, replaced by a later one with a higher pay or more free spins).
// A machine with features (game/core/machine_model.h) has no such tables: every spin of it goes
// through the game's own evaluation (game/core/evaluation.h).
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "game/core/evaluation.h"
#include "game/core/machine_model.h"
#include "game/core/pay_line.h"
#include "game/core/rng_type.h"
#include "game/core/spin_result.h"

namespace Sorvo {
class SlotController;
class LineBehavior;
}  // namespace Sorvo

namespace report {

constexpr int kRows = 3;  // top, middle, bottom

// What one spin pays at a bet of 1 outside a free-spin round, in the form the tallies need.
struct SpinValue {
    int64_t coins = 0;  // line (or ways) wins, with the wilds' multipliers (the line bet is 1)
    int freeSpins = 0;
    int winningLines = 0;  // line wins, or on a ways machine the symbols that pay
    // Scatter pays: at most 10000 times a bet of at most 1000 lines or ways units. 32 bits keep the
    // value as small as the fast path's loops want it.
    int32_t scatterCoins = 0;
    int16_t roundSpins = 0;  // spins of a free-spin round it starts (or adds inside one)
    bool scatter = false;    // the scatter rule: a scatter on every reel
    int64_t Total() const { return coins + scatterCoins; }
    // Any win: a line, the scatter rule, a scatter pay or a round (coins or not).
    bool Hit() const { return winningLines > 0 || scatter || scatterCoins > 0 || roundSpins > 0; }
};

// Whether a machine's features need the evaluation (anything beyond plain lines).
bool HasFeatures(const Sorvo::MachineFeatures& f);

// The line lookups are inlined, their reel count a constant, for machines of 3 to 6 reels:
// WithInlinedReels calls f with std::integral_constant<size_t, reels> (reels in that range).
inline bool InlinedReels(size_t reels) {
    return reels >= 3 && reels <= 6;
}
template <class F>
decltype(auto) WithInlinedReels(size_t reels, F&& f) {
    switch (reels) {
        case 3:
            return f(std::integral_constant<size_t, 3>{});
        case 4:
            return f(std::integral_constant<size_t, 4>{});
        case 5:
            return f(std::integral_constant<size_t, 5>{});
        default:
            return f(std::integral_constant<size_t, 6>{});
    }
}

// A line whose first two symbols start some win at a stop pair of the first two reels, and the
// start of that pair's block in the tuple table.
struct PairLine {
    uint32_t line = 0;
    uint32_t block = 0;
};

// The tables a spin of plain lines is looked up in, as raw views for the hot loops (valid while
// their MachineTables lives), so that a caller's loop can inline a spin whole.
struct LineLookup {
    static constexpr size_t kMaxReels = 16;
    // [reel][stop * lines + line]: the line's part of its index into the pair's block (reels 2 on).
    const uint32_t* cells[kMaxReels] = {};
    const uint8_t* scatters[kMaxReels] = {};  // [reel][stop]: visible scatter tiles
    // The stop pair stop0 * pairStride + stop1 of the first two reels can win on the lines
    // pairLines[pairStart[pair]] up to pairLines[pairStart[pair + 1]], in line order.
    const uint32_t* pairStart = nullptr;
    const PairLine* pairLines = nullptr;
    size_t pairStride = 0, lines = 0;
    const uint16_t* rest = nullptr;  // entry + 1 by block and the other reels' symbols
    const int* pays = nullptr;       // [entry + 1]: coins, with the wilds' multiplier
    const int* frees = nullptr;      // [entry + 1]
    bool useScatter = false;
    // Line machines with features: by the number of scatters in view, the scatter pay (at a
    // multiplier of 1) and the spins of the round it starts; per entry + 1 the symbol its win
    // leads with (its first cell), or -1.
    const int32_t* scatterPays = nullptr;
    const int16_t* roundSpins = nullptr;
    const int* leads = nullptr;

    // kFeatures: also the scatter pays and the round (the tables were made with features).
    template <size_t R, bool kFeatures = false>
    SpinValue Spin(const int* stops) const {
        static_assert(R >= 2 && R <= kMaxReels);
        const uint32_t* cell[R];
        for (size_t r = 2; r < R; ++r) cell[r] = cells[r] + static_cast<size_t>(stops[r]) * lines;
        // Only the lines whose first two symbols start a win (about 3 of 20 on FruitParty): any
        // other line reads the table's block 0, which wins nothing, so leaving it out changes no
        // sum.
        const size_t pair =
            static_cast<size_t>(stops[0]) * pairStride + static_cast<size_t>(stops[1]);
        int wins = 0, freeSpins = 0;
        int64_t coins = 0;
        for (const PairLine *p = pairLines + pairStart[pair],
                            *end = pairLines + pairStart[pair + 1];
             p != end; ++p) {
            uint32_t index = p->block;
            for (size_t r = 2; r < R; ++r) index += cell[r][p->line];
            const uint16_t e = rest[index];
            wins += e != 0;
            coins += pays[e];
            freeSpins += frees[e];
        }
        SpinValue v;
        v.winningLines = wins;
        v.coins = coins;
        v.freeSpins = freeSpins;
        // Every reel read, without an early way out that a branch would guess wrong now and then.
        bool everyReel = useScatter;
        int inView = 0;
        for (size_t r = 0; r < R; ++r) {
            everyReel &= scatters[r][stops[r]] != 0;
            inView += scatters[r][stops[r]];
        }
        v.scatter = everyReel;
        if constexpr (kFeatures) {
            v.scatterCoins = scatterPays[inView];
            v.roundSpins = roundSpins[inView];
        }
        return v;
    }
};

class MachineTables {
public:
    // The tuple table is used while it has at most this many cells (64 MiB); beyond it every line
    // is matched against the entries one by one (the same rule, slower).
    static constexpr uint64_t kMaxTupleCells = uint64_t{1} << 25;
    static constexpr size_t kMaxFastReels = LineLookup::kMaxReels;
    // Offsets by line are kept while they have at most this many cells (4 MiB).
    static constexpr uint64_t kMaxLineCells = uint64_t{1} << 20;
    // The lines each stop pair of the first two reels can win on are kept while there are at most
    // this many stop pairs (4 MiB of lists at most with 1000 lines).
    static constexpr uint64_t kMaxStopPairs = uint64_t{1} << 16;
    static constexpr uint64_t kMaxPairLines = uint64_t{1} << 19;

    // lines: the controller's pay lines in the win controller's order; all count as selected.
    static MachineTables FromController(const Sorvo::SlotController& sc,
                                        const std::vector<Sorvo::LineBehavior*>& lines);
    // Straight from data (tests); rows: [line][reel], 0 top, 1 middle, 2 bottom.
    MachineTables(std::vector<std::vector<int>> strips, std::vector<Sorvo::PayLine> payTableFull,
                  std::vector<std::vector<int>> rows, int symbolCount, int scatterId,
                  bool useScatter);
    // From the game's model of a machine, every line selected. evaluate: every spin through the
    // evaluation even without features (to check the tables against it).
    explicit MachineTables(Sorvo::MachineModel model, bool evaluate = false);

    // What the figures need beyond the tables (the controller's values).
    int levelUpReward = 3000;
    Sorvo::RNGType rngType = Sorvo::RNGType::Engine;
    std::vector<std::string> symbolNames;  // per symbol id, as the reports name them

    // The tables of another model of this machine (other strips, a symbol taken out), with the
    // values above carried over.
    MachineTables WithModel(Sorvo::MachineModel model) const;

    size_t Reels() const { return model_.strips.size(); }
    size_t Lines() const { return model_.lineRows.size(); }
    const Sorvo::MachineModel& Model() const { return model_; }
    // The machine has features: spins are evaluated by the game's evaluation, not the tables.
    bool Evaluated() const { return evaluated_; }
    bool Ways() const { return model_.features.ways; }
    // Whether a spin can win anything: some pay line, or ways to win.
    bool Plays() const { return Ways() || !model_.lineRows.empty(); }
    // Coins of the figures' spin: every line at a line bet of 1, or a ways spin at a bet of 1.
    int64_t TotalBet() const { return model_.TotalBet(1, model_.lineRows.size()); }
    // Most wins one spin can hold (lines, or paying symbols on a ways machine).
    size_t MaxWins() const;
    // The figures' spin as the evaluation takes it: every line, a bet of 1, stops to be filled.
    Sorvo::SpinRequest Request(int roundMultiplier = 1) const;
    // A spin's record as SpinValue holds it (scatter pays back at a multiplier of 1).
    static SpinValue ValueOf(const Sorvo::SpinResult& r);
    int SymbolCount() const { return model_.symbolCount; }
    const std::vector<std::vector<int>>& Strips() const { return model_.strips; }
    const std::vector<Sorvo::PayLine>& PayTableFull() const { return model_.payTableFull; }
    const std::vector<std::vector<int>>& Rows() const { return model_.lineRows; }
    int ScatterId() const { return model_.scatter; }
    bool UseScatter() const { return model_.scatter >= 0; }
    bool HasTupleTable() const { return !best_.empty(); }
    // Whether Lookup() can be used: lines with the tuple table and its lists of lines by stop pair
    // (within kMaxStopPairs and kMaxPairLines).
    bool HasLineLookup() const { return !pairStart_.empty(); }
    // A line machine with features whose spins the lookups evaluate as the game does (Spin with
    // kFeatures): its tables read the lines after the expanding wild has filled its reels, an
    // entry's coins hold the wilds' multiplier, and the scatters are counted as they land. Not
    // on a machine made with evaluate set, which stays the evaluation's own reference.
    bool LooksUpFeatures() const { return evaluated_ && HasLineLookup(); }
    LineLookup Lookup() const;
    // Number of stop combinations (the product of the strip lengths), saturating at UINT64_MAX.
    uint64_t CycleSize() const;

    // The symbol a reel stopped at stop shows in row (0 top, 1 middle, 2 bottom).
    int Visible(size_t reel, int stop, int row) const {
        const auto& strip = model_.strips[reel];
        const int n = static_cast<int>(strip.size());
        return strip[static_cast<size_t>(((stop + 1 - row) % n + n) % n)];
    }
    // The entry a symbol tuple (one id per reel) is paid for, as an index into PayTableFull(),
    // or -1.
    int BestEntry(const int* symbols) const;
    // The entry line l wins with the reels stopped at stops, or -1.
    int LineEntry(const int* stops, size_t line) const;
    // The scatter rule: the scatter symbol visible on every reel (when the machine uses it).
    bool ScatterWin(const int* stops) const;

    SpinValue Evaluate(const int* stops) const;
    // Evaluated machines: the spin of q with its stops as given.
    SpinValue Evaluate(const Sorvo::SpinRequest& q) const {
        return ValueOf(Sorvo::Evaluate(model_, q));
    }
    // Evaluate for R reels with the tuple table: most lines are settled by their first two
    // symbols.
    template <size_t R>
    SpinValue EvaluateFixed(const int* stops) const;
    // The whole record the game publishes for a spin (spin number left 0); roundMultiplier: the
    // free-spin round's, inside one.
    Sorvo::SpinResult Describe(const std::vector<int>& stops, int roundMultiplier = 1) const;

    // Hot-loop access (with the tuple table): the table offsets of reel r stopped at stop, one per
    // row; the entry + 1 of a tuple index (0 = no win); scatter tiles visible on reel r at stop.
    const uint32_t* CellOffsets(size_t reel, int stop) const {
        return offsets_[reel].data() + static_cast<size_t>(stop) * kRows;
    }
    int TupleEntry(uint32_t index) const { return best_[index] - 1; }
    int ScatterTiles(size_t reel, int stop) const {
        return scatters_[reel][static_cast<size_t>(stop)];
    }
    // Pay and free spins of an entry index, with index -1 (no win) paying nothing.
    int Pay(int entry) const { return pays_[static_cast<size_t>(entry + 1)]; }
    int FreeSpins(int entry) const { return frees_[static_cast<size_t>(entry + 1)]; }

private:
    // The symbol a line reads at a cell: with an expanding wild, the wild on any reel that shows
    // one (it fills its reel before the lines are read).
    int Shown(size_t reel, int stop, int row) const;
    void BuildFeatureTables();
    int BestEntryByScan(const int* symbols) const;
    void CountScatters();
    void BuildTupleTable();

    Sorvo::MachineModel model_;
    bool evaluated_ = false;

    std::vector<uint16_t> best_;  // per symbol tuple: entry + 1, 0 = no win
    // The table again, cut by the first two reels' symbols and keeping only the pairs that can win
    // (a small part for most machines, so the spins' lookups stay in a core's own cache).
    std::vector<uint32_t> pairBlock_;  // per pair s0 + s1 * S: block start, 0 for pairs never won
    std::vector<uint16_t> rest_;       // per block: entry + 1 by the other reels; block 0 all 0
    std::vector<std::vector<uint32_t>> restOffsets_;  // [reel][stop * 3 + row], from reel 2 on
    std::vector<std::vector<uint32_t>> offsets_;      // [reel][stop * 3 + row]: symbol * radix^reel
    std::vector<std::vector<uint32_t>> lineOffsets_;  // [reel][stop * lines + line]: as above
    // Per stop pair of the first two reels (stop0 * strip1 + stop1) the lines whose pair of
    // symbols starts some win, with their blocks: see LineLookup.
    std::vector<uint32_t> pairStart_;
    std::vector<PairLine> pairLines_;
    std::vector<std::vector<uint8_t>> scatters_;  // [reel][stop]: visible scatter tiles
    std::vector<int> pays_, frees_;               // [entry + 1]
    // Line machines with features, as LineLookup holds them.
    std::vector<int> linePays_, leads_;  // [entry + 1]
    std::vector<int32_t> scatterPays_;   // [scatters in view]
    std::vector<int16_t> roundSpins_;    // [scatters in view]
    std::vector<uint8_t> flatRows_;      // [line * reels + reel]
    std::vector<int> allLines_;
};

}  // namespace report
