/*
 * Turns a slot machine into integer tables, so that the exact result of any stop combination is a
 * few lookups and sums instead of a pay-table search per line. The constructor checks the model,
 * then builds the tables in dependent order: scatter counts, symbol tuples, line offsets, stop
 * pairs and, for features, their pays. Each later table has a size limit, and one that would
 * exceed it stays empty. Evaluate then takes the fastest path whose tables exist, down to a plain
 * scan of the pay table. The paths must agree on the result, so a change to the win rule or to an
 * index layout has to reach all of them.
 */
#include "tools/report/machine_tables.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "game/core/ray_caster.h"
#include "game/core/slot_controller.h"
#include "game/core/slot_group_behavior.h"
#include "game/core/slot_reports.h"
#include "game/presentation/line_behavior.h"

namespace report {

// Takes strips from the reels and finds each line's rows by pointer identity: a read point has to
// be the very ray caster its reel uses for the top, middle or bottom row. Anything that cannot be
// mapped throws, so no half-built tables come out.
MachineTables MachineTables::FromController(const Sorvo::SlotController& sc,
                                            const std::vector<Sorvo::LineBehavior*>& lines) {
    std::vector<std::vector<int>> strips;
    for (const auto& reel : sc.slotGroupsBeh) {
        if (!reel || reel->symbOrder.empty())
            throw std::runtime_error("every reel needs a non-empty strip");
        strips.push_back(reel->symbOrder);
    }
    std::vector<std::vector<int>> rows;
    for (const Sorvo::LineBehavior* line : lines) {
        // Checked before the loop below, which indexes the line's read points by reel.
        if (line->rayCasters.size() != strips.size())
            throw std::runtime_error("pay line " + line->name() + " has " +
                                     std::to_string(line->rayCasters.size()) + " read points for " +
                                     std::to_string(strips.size()) + " reels");
        std::vector<int> lineRows;
        for (size_t r = 0; r < strips.size(); ++r) {
            const Sorvo::SlotGroupBehavior& reel = *sc.slotGroupsBeh[r];
            const Sorvo::RayCaster* point = line->rayCasters[r].Get();
            // The order fixes the row numbers: 0 top, 1 middle, 2 bottom, as the constructor
            // expects them.
            const Sorvo::RayCaster* row[kRows] = {
                reel.topRayCaster.Get(), reel.middleRayCaster.Get(), reel.bottomRayCaster.Get()};
            int found = -1;
            // The test for null keeps an unset read point from matching a row that is unset too.
            for (int k = 0; k < kRows; ++k)
                if (point && point == row[k]) found = k;
            if (found < 0)
                throw std::runtime_error("pay line " + line->name() + ": read point " +
                                         std::to_string(r + 1) +
                                         " is none of its reel's three rows");
            lineRows.push_back(found);
        }
        rows.push_back(std::move(lineRows));
    }
    // The game's own model, with the rows the win controller's lines read.
    MachineTables t(Sorvo::MachineModel::FromController(sc, std::move(rows)));
    // These three are not part of the model, so WithModel has to carry them over as well; a new
    // field of this kind belongs in both places.
    t.levelUpReward = sc.levelUpReward;
    t.rngType = sc.RandomGenerator;
    t.symbolNames = Sorvo::GetIconNames(t.Model(), false);
    return t;
}

bool HasFeatures(const Sorvo::MachineFeatures& f) {
    return f.Any();
}

namespace {

// A scatter that is not in use becomes -1. Strip ids are never negative, so it matches no symbol,
// and ScatterWin and Lookup test its sign.
Sorvo::MachineModel ModelOf(std::vector<std::vector<int>> strips,
                            std::vector<Sorvo::PayLine> payTableFull,
                            std::vector<std::vector<int>> rows, int symbolCount, int scatterId,
                            bool useScatter) {
    Sorvo::MachineModel m;
    m.strips = std::move(strips);
    m.payTableFull = std::move(payTableFull);
    m.lineRows = std::move(rows);
    m.symbolCount = symbolCount;
    m.scatter = useScatter ? scatterId : -1;
    return m;
}

}  // namespace

MachineTables::MachineTables(std::vector<std::vector<int>> strips,
                             std::vector<Sorvo::PayLine> payTableFull,
                             std::vector<std::vector<int>> rows, int symbolCount, int scatterId,
                             bool useScatter)
    : MachineTables(ModelOf(std::move(strips), std::move(payTableFull), std::move(rows),
                            symbolCount, scatterId, useScatter)) {}

// Rebuilds every table for the new model; whether it is evaluated spin by spin follows from the
// new model's features, not from this object's.
MachineTables MachineTables::WithModel(Sorvo::MachineModel model) const {
    MachineTables out(std::move(model));
    out.levelUpReward = levelUpReward;
    out.rngType = rngType;
    out.symbolNames = symbolNames;
    return out;
}

// Validation comes first because the table builders index by symbol id, row and reel without
// checks of their own. The initialiser of evaluated_ reads model_, not the parameter, which has
// been moved from by then.
MachineTables::MachineTables(Sorvo::MachineModel model, bool evaluate)
    : model_(std::move(model)), evaluated_(evaluate || HasFeatures(model_.features)) {
    if (model_.strips.empty()) throw std::runtime_error("a machine needs at least one reel");
    for (const auto& strip : model_.strips) {
        if (strip.empty()) throw std::runtime_error("every reel needs a non-empty strip");
        // An id is multiplied into a table index later; one outside 0 .. symbolCount - 1 would
        // land on another tuple or past the end.
        for (int id : strip)
            if (id < 0 || id >= model_.symbolCount)
                throw std::runtime_error("strip symbol id " + std::to_string(id) +
                                         " is outside the symbol set");
    }
    for (const auto& line : model_.lineRows) {
        if (line.size() != model_.strips.size())
            throw std::runtime_error("each line needs one row per reel");
        for (int row : line) {
            if (row < 0 || row >= kRows)
                throw std::runtime_error("a line's row is 0 (top), 1 (middle) or 2 (bottom)");
            // The lines' rows lie one after another, so line l starts at l times the number of
            // reels; the evaluation loops step through them with that stride.
            flatRows_.push_back(static_cast<uint8_t>(row));
        }
    }
    // Slot 0 stands for "no win" and pays nothing, so pay-table entry e sits at e + 1 here and in
    // every table that stores entry numbers.
    pays_.push_back(0);
    frees_.push_back(0);
    for (const auto& e : model_.payTableFull) {
        pays_.push_back(e.pay);
        frees_.push_back(e.freeSpins);
    }
    CountScatters();
    for (size_t l = 0; l < model_.lineRows.size(); ++l) allLines_.push_back(static_cast<int>(l));
    // The tables follow lines; a ways machine, and one made to be evaluated, is evaluated spin
    // by spin.
    if (!evaluated_) {
        BuildTupleTable();
    } else if (!evaluate && !Ways()) {
        // The tuple table must come first: the feature tables are built only if it got as far as
        // the line lookup.
        BuildTupleTable();
        BuildFeatureTables();
    }
}

// The symbol a cell counts as for the line wins. With expanding wilds, one wild in view turns the
// whole reel wild: a window of 3, 7, 5 with wild 7 reads 7 in each row.
int MachineTables::Shown(size_t reel, int stop, int row) const {
    const int wild = model_.wild;
    if (evaluated_ && model_.features.expandingWild && wild >= 0)
        for (int k = 0; k < kRows; ++k)
            if (Visible(reel, stop, k) == wild) return wild;
    return Visible(reel, stop, row);
}

void MachineTables::BuildFeatureTables() {
    if (!HasLineLookup()) return;
    // An entry's win multiplied by each wild standing in it, as the evaluation's WildFactor: a
    // matching line shows exactly the entry's symbols in its cells, so the factor is the entry's.
    const int wild = model_.wild, times = model_.features.wildMultiplier;
    // Same numbering as pays_: slot 0 is the line without a win, here with no leading symbol.
    linePays_ = {0};
    leads_ = {-1};
    for (const Sorvo::PayLine& entry : model_.payTableFull) {
        int64_t factor = 1;
        // An entry that begins with the wild keeps its plain pay. Otherwise each wild cell
        // multiplies: with a multiplier of 2 and wild 7, the entry 3, 7, 7, any, any paying 10
        // gets factor 4 and pays 40. The cap keeps the running product well inside 64 bits.
        if (times > 1 && wild >= 0 && !entry.line.empty() && entry.line[0] != wild)
            for (int cell : entry.line)
                if (cell == wild) factor = std::min<int64_t>(factor * times, 1 << 20);
        linePays_.push_back(static_cast<int>(entry.pay * factor));
        // The entry's first cell that is not "any", or -1 if it has none.
        int lead = -1;
        for (int cell : entry.line)
            if (cell >= 0) {
                lead = cell;
                break;
            }
        leads_.push_back(lead);
    }
    // By the scatters in view: the highest count reached pays (the counts ascend), at a bet of 1
    // on every line; the round starts at its count.
    const size_t most = model_.strips.size() * kRows;
    const Sorvo::FreeSpinRound& round = model_.features.freeSpinRound;
    // Up to and including the maximum, as the tables are indexed by the count itself: five reels
    // of three rows need 16 slots, 0 to 15.
    for (size_t n = 0; n <= most; ++n) {
        int64_t pay = 0;
        // No break at the first match: with pays of 2 at three scatters and 10 at four, a count of
        // five passes both and keeps the 10.
        for (const Sorvo::ScatterPay& p : model_.features.scatterPays)
            if (static_cast<int>(n) >= p.count) pay = p.timesBet * TotalBet();
        scatterPays_.push_back(static_cast<int32_t>(pay));
        roundSpins_.push_back(
            static_cast<int16_t>(round.StartsAt(static_cast<int>(n)) ? round.spins : 0));
    }
}

// Counts with Visible rather than Shown, so a scatter still counts when an expanding wild covers
// its reel.
void MachineTables::CountScatters() {
    scatters_.assign(model_.strips.size(), {});
    for (size_t r = 0; r < model_.strips.size(); ++r)
        for (int stop = 0; stop < static_cast<int>(model_.strips[r].size()); ++stop) {
            int n = 0;
            for (int row = 0; row < kRows; ++row) n += Visible(r, stop, row) == model_.scatter;
            scatters_[r].push_back(static_cast<uint8_t>(n));
        }
}

// An upper bound for the wins of one spin: one per symbol on a ways machine, otherwise one per
// line.
size_t MachineTables::MaxWins() const {
    return Ways() ? static_cast<size_t>(std::max(model_.symbolCount, 0)) : model_.lineRows.size();
}

// Every line at a bet of 1, which makes coins multiples of the line bet. The stops are zeros of
// the right length for the caller to overwrite.
Sorvo::SpinRequest MachineTables::Request(int roundMultiplier) const {
    Sorvo::SpinRequest q;
    q.stops.assign(model_.strips.size(), 0);
    q.lines = allLines_;
    q.lineBet = 1;
    q.roundMultiplier = roundMultiplier;
    return q;
}

SpinValue MachineTables::ValueOf(const Sorvo::SpinResult& r) {
    SpinValue v;
    v.coins = r.lineCoins;
    v.freeSpins = r.freeSpins;
    v.winningLines = static_cast<int>(r.lineWins.size());
    v.scatter = r.scatterWin;
    // Scatter coins are stored without the round's multiplier: 30 coins at a multiplier of 3
    // become 10. The lower bound of 1 avoids a division by zero.
    v.scatterCoins = static_cast<int32_t>(r.scatterCoins / std::max(1, r.roundMultiplier));
    v.roundSpins = static_cast<int16_t>(r.roundSpins);
    return v;
}

// The product of the strip lengths, five reels of 30 stops giving 24,300,000. It saturates at the
// largest 64-bit value instead of wrapping.
uint64_t MachineTables::CycleSize() const {
    uint64_t n = 1;
    for (const auto& strip : model_.strips) {
        // Tested by division before multiplying, since a wrapped product could look small; the
        // constructor has ruled out empty strips.
        if (n > std::numeric_limits<uint64_t>::max() / strip.size())
            return std::numeric_limits<uint64_t>::max();
        n *= strip.size();
    }
    return n;
}

// Numbers every tuple of symbols in base symbolCount, first reel lowest, and stores its best
// entry. With 10 symbols the tuple 3, 7, 2 has index 3 + 70 + 200 = 273. The steps after that
// reshape the same data for faster reading, and each early return leaves the tables filled so far
// usable.
void MachineTables::BuildTupleTable() {
    uint64_t cells = 1;
    for (size_t r = 0; r < model_.strips.size(); ++r) {
        cells *= static_cast<uint64_t>(model_.symbolCount);
        // Checked after each factor, so the product is stopped long before it could overflow.
        if (cells > kMaxTupleCells) return;
    }
    // Entry numbers are kept as e + 1 in 16 bits, and the highest one has to fit.
    if (model_.payTableFull.size() >= std::numeric_limits<uint16_t>::max()) return;
    std::vector<uint32_t> radix(model_.strips.size(), 1);
    for (size_t r = 1; r < model_.strips.size(); ++r)
        radix[r] = radix[r - 1] * static_cast<uint32_t>(model_.symbolCount);
    offsets_.resize(model_.strips.size());
    // Each stop takes kRows consecutive offsets, already multiplied by the reel's radix, so a
    // line's index is a plain sum over the reels.
    for (size_t r = 0; r < model_.strips.size(); ++r)
        for (int stop = 0; stop < static_cast<int>(model_.strips[r].size()); ++stop)
            for (int row = 0; row < kRows; ++row)
                offsets_[r].push_back(static_cast<uint32_t>(Shown(r, stop, row)) * radix[r]);

    // Entries in pay-table order over every tuple each one matches: per tuple this is the win
    // evaluation's own walk (first match kept, replaced under WinReplaces), done for all at once.
    best_.assign(static_cast<size_t>(cells), 0);
    const size_t reels = model_.strips.size();
    std::vector<int> cell(reels);
    for (size_t e = 0; e < model_.payTableFull.size(); ++e) {
        const Sorvo::PayLine& entry = model_.payTableFull[e];
        if (entry.line.size() != reels) continue;  // never matches
        for (size_t r = 0; r < reels; ++r) cell[r] = entry.line[r] < 0 ? 0 : entry.line[r];
        while (true) {
            uint32_t index = 0;
            for (size_t r = 0; r < reels; ++r) index += static_cast<uint32_t>(cell[r]) * radix[r];
            uint16_t& kept = best_[index];
            // The order of the entries matters: on a tie the rule decides against the one kept so
            // far, just as in BestEntryByScan.
            if (kept == 0 ||
                Sorvo::WinReplaces(pays_[kept], frees_[kept], entry.pay, entry.freeSpins))
                kept = static_cast<uint16_t>(e + 1);
            // Next tuple: count through the "any" cells only.
            size_t r = 0;
            // Works like an odometer over the "any" cells: 3, 7, any with 10 symbols visits ten
            // tuples, 3, 7, 0 to 3, 7, 9. Once every such cell has wrapped, r reaches reels and
            // the entry is done; without "any" cells that happens after one tuple.
            for (; r < reels; ++r) {
                if (entry.line[r] >= 0) continue;
                if (++cell[r] < model_.symbolCount) break;
                cell[r] = 0;
            }
            if (r == reels) break;
        }
    }

    // index = s0 + s1 * S + pairs * rest: the first two reels' symbols are the index modulo S^2.
    if (reels < 2) return;
    // Splits each index into pair and rest: with 10 symbols, 273 is pair 73 and rest 2. Pairs that
    // win nothing need no block of their own, which keeps rest_ small.
    const size_t pairs =
        static_cast<size_t>(model_.symbolCount) * static_cast<size_t>(model_.symbolCount);
    const size_t restCells = best_.size() / pairs;
    std::vector<uint8_t> wins(pairs, 0);
    for (size_t i = 0; i < best_.size(); ++i)
        if (best_[i]) wins[i % pairs] = 1;
    // Block 0 wins nothing: the pairs that cannot win share it, so every line is looked up alike.
    rest_.assign(restCells, 0);
    pairBlock_.assign(pairs, 0);
    for (size_t pair = 0; pair < pairs; ++pair) {
        if (!wins[pair]) continue;
        // Holds where the pair's block starts in rest_, not the pair's number, so the rest offset
        // can be added directly.
        pairBlock_[pair] = static_cast<uint32_t>(rest_.size());
        for (size_t k = 0; k < restCells; ++k) rest_.push_back(best_[pair + k * pairs]);
    }
    restOffsets_.assign(reels, {});
    // The division is exact, since from the third reel on every radix is a multiple of pairs. The
    // first two reels keep their offsets in offsets_, and their lists here stay empty.
    for (size_t r = 2; r < reels; ++r)
        for (uint32_t offset : offsets_[r])
            restOffsets_[r].push_back(offset / static_cast<uint32_t>(pairs));
    // The same offsets by line, each reel's stop holding its lines side by side: a spin then sums
    // contiguous rows, with no row lookups.
    uint64_t lineCells = 0;
    for (const auto& strip : model_.strips) lineCells += strip.size() * model_.lineRows.size();
    // Leaves lineOffsets_ empty, which sends EvaluateFixed to its path by rows.
    if (lineCells > kMaxLineCells) return;
    lineOffsets_.assign(reels, {});
    for (size_t r = 0; r < reels; ++r)
        for (int stop = 0; stop < static_cast<int>(model_.strips[r].size()); ++stop)
            for (const auto& line : model_.lineRows) {
                const size_t at = static_cast<size_t>(stop) * kRows + static_cast<size_t>(line[r]);
                lineOffsets_[r].push_back(r < 2 ? offsets_[r][at] : restOffsets_[r][at]);
            }
    // Which lines each stop pair of the first two reels can win on, with their blocks: a line left
    // out reads block 0, which wins nothing, so leaving it out changes no sum.
    const uint64_t stopPairs = uint64_t{model_.strips[0].size()} * model_.strips[1].size();
    if (stopPairs > kMaxStopPairs) return;
    const size_t lines = model_.lineRows.size(), n1 = model_.strips[1].size();
    std::vector<uint32_t> starts;
    std::vector<PairLine> list;
    for (size_t s0 = 0; s0 < model_.strips[0].size(); ++s0)
        for (size_t s1 = 0; s1 < n1; ++s1) {
            // The lines of stop pair p = s0 * n1 + s1 run from starts[p] up to starts[p + 1]; the
            // extra start after the loops closes the last pair.
            starts.push_back(static_cast<uint32_t>(list.size()));
            for (size_t l = 0; l < lines; ++l)
                if (const uint32_t block = pairBlock_[lineOffsets_[0][s0 * lines + l] +
                                                      lineOffsets_[1][s1 * lines + l]])
                    list.push_back({static_cast<uint32_t>(l), block});
            // Only the local lists have been filled so far, so giving up here leaves the members
            // empty rather than partly built.
            if (list.size() > kMaxPairLines) return;
        }
    starts.push_back(static_cast<uint32_t>(list.size()));
    pairStart_ = std::move(starts);
    pairLines_ = std::move(list);
}

// Gathers raw pointers into this object's vectors, so the result must not outlive it. The line
// offsets must have been built, as they are indexed per reel here.
LineLookup MachineTables::Lookup() const {
    LineLookup k;
    for (size_t r = 0; r < model_.strips.size() && r < LineLookup::kMaxReels; ++r) {
        k.cells[r] = lineOffsets_[r].data();
        k.scatters[r] = scatters_[r].data();
    }
    k.pairStart = pairStart_.data();
    k.pairLines = pairLines_.data();
    // The second strip's length, the factor of the first stop in a stop pair's number.
    k.pairStride = model_.strips.size() > 1 ? model_.strips[1].size() : 0;
    k.lines = model_.lineRows.size();
    k.rest = rest_.data();
    // On a machine with features the pays already include the wild factor.
    k.pays = evaluated_ ? linePays_.data() : pays_.data();
    k.frees = frees_.data();
    k.useScatter = model_.scatter >= 0;
    if (evaluated_) {
        k.scatterPays = scatterPays_.data();
        k.roundSpins = roundSpins_.data();
        k.leads = leads_.data();
    }
    return k;
}

// The reference rule that the tuple table reproduces: the first match is kept and replaced only
// under WinReplaces. Returns the entry's index, or -1 without a match.
int MachineTables::BestEntryByScan(const int* symbols) const {
    std::vector<int> shown(symbols, symbols + model_.strips.size());
    int best = -1;
    for (size_t e = 0; e < model_.payTableFull.size(); ++e) {
        const Sorvo::PayLine& entry = model_.payTableFull[e];
        if (!entry.Matches(shown)) continue;
        if (best < 0 || Sorvo::WinReplaces(Pay(best), FreeSpins(best), entry.pay, entry.freeSpins))
            best = static_cast<int>(e);
    }
    return best;
}

// Rebuilds the index with the same radix order as BuildTupleTable; the symbols must be valid ids,
// as they are not checked.
int MachineTables::BestEntry(const int* symbols) const {
    if (!HasTupleTable()) return BestEntryByScan(symbols);
    uint32_t index = 0, radix = 1;
    for (size_t r = 0; r < model_.strips.size(); ++r) {
        index += static_cast<uint32_t>(symbols[r]) * radix;
        radix *= static_cast<uint32_t>(model_.symbolCount);
    }
    return TupleEntry(index);
}

// The table path reads symbols through Shown, the scan through Visible. Both callers use it for
// machines that are not evaluated, where the two are the same.
int MachineTables::LineEntry(const int* stops, size_t line) const {
    const std::vector<int>& rows = model_.lineRows[line];
    if (HasTupleTable()) {
        uint32_t index = 0;
        for (size_t r = 0; r < rows.size(); ++r) index += CellOffsets(r, stops[r])[rows[r]];
        return TupleEntry(index);
    }
    std::vector<int> shown(rows.size());
    for (size_t r = 0; r < rows.size(); ++r) shown[r] = Visible(r, stops[r], rows[r]);
    return BestEntryByScan(shown.data());
}

// Needs at least one scatter on every reel, in any row.
bool MachineTables::ScatterWin(const int* stops) const {
    if (model_.scatter < 0) return false;
    for (size_t r = 0; r < model_.strips.size(); ++r)
        if (ScatterTiles(r, stops[r]) == 0) return false;
    return true;
}

// R must equal the number of reels, and the pair blocks must exist. Both loops do the same sum;
// they differ in whether the offsets are laid out by line or looked up by row.
template <size_t R>
SpinValue MachineTables::EvaluateFixed(const int* stops) const {
    SpinValue v;
    const size_t lines = model_.lineRows.size();
    // Without branches: a line that does not win reads entry 0, which pays nothing; most lines do
    // not win, and in no order a branch could foresee.
    int wins = 0, frees = 0;
    int64_t coins = 0;
    if (!lineOffsets_.empty()) {
        const uint32_t* cell[R];
        for (size_t r = 0; r < R; ++r)
            cell[r] = lineOffsets_[r].data() + static_cast<size_t>(stops[r]) * lines;
        for (size_t l = 0; l < lines; ++l) {
            // The first two offsets add up to the pair, which gives the block's start; the other
            // reels then select the cell within it. For a pair that cannot win this stays in block
            // 0, whose entries are all 0.
            uint32_t index = pairBlock_[cell[0][l] + cell[1][l]];
            for (size_t r = 2; r < R; ++r) index += cell[r][l];
            const uint16_t e = rest_[index];
            wins += e != 0;
            coins += pays_[e];
            frees += frees_[e];
        }
        v.winningLines = wins;
        v.coins = coins;
        v.freeSpins = frees;
        v.scatter = ScatterWin(stops);
        return v;
    }
    const uint32_t* base[R];
    base[0] = CellOffsets(0, stops[0]);
    base[1] = CellOffsets(1, stops[1]);
    for (size_t r = 2; r < R; ++r)
        base[r] = restOffsets_[r].data() + static_cast<size_t>(stops[r]) * kRows;
    const uint8_t* row = flatRows_.data();
    for (size_t l = 0; l < lines; ++l, row += R) {
        uint32_t index = pairBlock_[base[0][row[0]] + base[1][row[1]]];
        for (size_t r = 2; r < R; ++r) index += base[r][row[r]];
        const uint16_t e = rest_[index];
        wins += e != 0;
        coins += pays_[e];
        frees += frees_[e];
    }
    v.winningLines = wins;
    v.coins = coins;
    v.freeSpins = frees;
    v.scatter = ScatterWin(stops);
    return v;
}

template SpinValue MachineTables::EvaluateFixed<3>(const int*) const;
template SpinValue MachineTables::EvaluateFixed<5>(const int*) const;

// The order of the tests matters: machines with features must leave by the first two branches,
// since the paths below know neither wild factors nor scatter pays.
SpinValue MachineTables::Evaluate(const int* stops) const {
    SpinValue v;
    const size_t reels = model_.strips.size();
    // WithInlinedReels turns the reel count into a compile-time constant, which Spin takes as its
    // template argument.
    if (LooksUpFeatures() && InlinedReels(reels))
        return WithInlinedReels(
            reels, [&](auto r) { return Lookup().Spin<decltype(r)::value, true>(stops); });
    if (evaluated_) {
        Sorvo::SpinRequest q = Request();
        q.stops.assign(stops, stops + reels);
        return Evaluate(q);
    }
    if (HasLineLookup() && InlinedReels(reels))
        return WithInlinedReels(reels,
                                [&](auto r) { return Lookup().Spin<decltype(r)::value>(stops); });
    if (HasTupleTable() && reels == 5) return EvaluateFixed<5>(stops);
    if (HasTupleTable() && reels == 3) return EvaluateFixed<3>(stops);
    // The bound is the size of the array of row pointers below; longer machines go line by line
    // through LineEntry.
    if (HasTupleTable() && reels <= kMaxFastReels) {
        const uint32_t* base[kMaxFastReels];
        for (size_t r = 0; r < reels; ++r) base[r] = CellOffsets(r, stops[r]);
        const uint8_t* row = flatRows_.data();
        for (size_t l = 0; l < model_.lineRows.size(); ++l, row += reels) {
            uint32_t index = 0;
            for (size_t r = 0; r < reels; ++r) index += base[r][row[r]];
            if (const uint16_t e = best_[index]) {
                ++v.winningLines;
                v.coins += pays_[e];
                v.freeSpins += frees_[e];
            }
        }
    } else {
        for (size_t l = 0; l < model_.lineRows.size(); ++l) {
            const int e = LineEntry(stops, l);
            if (e < 0) continue;
            ++v.winningLines;
            v.coins += Pay(e);
            v.freeSpins += FreeSpins(e);
        }
    }
    v.scatter = ScatterWin(stops);
    return v;
}

// The readable counterpart of Evaluate, with the window and a record per winning line. For plain
// machines it goes through LineEntry, so its totals match those of Evaluate.
Sorvo::SpinResult MachineTables::Describe(const std::vector<int>& stops,
                                          int roundMultiplier) const {
    if (evaluated_) {
        Sorvo::SpinRequest q = Request(roundMultiplier);
        q.stops = stops;
        return Sorvo::Evaluate(model_, q);
    }
    Sorvo::SpinResult r;
    r.stops = stops;
    for (size_t reel = 0; reel < model_.strips.size(); ++reel) {
        std::vector<int> column;
        for (int row = 0; row < kRows; ++row) column.push_back(Visible(reel, stops[reel], row));
        r.visible.push_back(std::move(column));
    }
    for (size_t l = 0; l < model_.lineRows.size(); ++l) {
        const int e = LineEntry(stops.data(), l);
        if (e < 0) continue;
        Sorvo::LineWinRecord w;
        w.line = static_cast<int>(l);
        const Sorvo::PayLine& entry = model_.payTableFull[static_cast<size_t>(e)];
        // Records the symbols the line really shows, leaving out the cells where the entry accepts
        // any symbol.
        for (size_t reel = 0; reel < entry.line.size(); ++reel)
            if (entry.line[reel] >= 0)
                w.symbols.push_back(r.visible[reel][model_.lineRows[l][reel]]);
        w.coins = entry.pay;
        w.freeSpins = entry.freeSpins;
        r.lineCoins += w.coins;
        r.freeSpins += w.freeSpins;
        r.lineWins.push_back(std::move(w));
    }
    if (ScatterWin(stops.data())) {
        r.scatterWin = true;
        // Adds up all scatters in view, so the number can exceed the reel count: five reels, one
        // of them showing two, give 6.
        for (size_t reel = 0; reel < model_.strips.size(); ++reel)
            r.scatterSymbols += ScatterTiles(reel, stops[reel]);
    }
    return r;
}

}  // namespace report
