/*
 * Throws a ContentError at the first rule a machine's configuration breaks. CheckMachine covers
 * what can be judged from the configuration alone, CheckMachineLimits adds what depends on the pay
 * lines and on the scale of the object tree, and CheckBuiltMachine goes on to the read points,
 * which need the tiles in place. The later stages skip a missing reel instead of reporting it, so
 * they rely on CheckMachine having run first. Each entry point makes its own Place, which supplies
 * the file and object named in the errors.
 */
#include "game/core/machine_check.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/content/content_error.h"
#include "engine/core/transform.h"
#include "engine/services/log.h"
#include "game/core/machine_builder.h"
#include "game/core/ray_caster.h"
#include "game/core/reel_tile.h"
#include "game/core/slot_controller.h"
#include "game/core/slot_group_behavior.h"

namespace Sorvo {

namespace {

// Prints the raw symbol ids, such as [2, 2, 2], so that a pay-table entry can be recognised in a
// message; an empty line gives [].
std::string Cells(const std::vector<int>& line) {
    std::string text = "[";
    for (size_t i = 0; i < line.size(); ++i) text += (i ? ", " : "") + std::to_string(line[i]);
    return text + "]";
}

// %g keeps up to six significant digits and drops trailing zeros: 0.5 prints as 0.5, where
// std::to_string would give 0.500000.
std::string Number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
}

// Where a machine's errors point: the machine file when a builder made it, and the controller's
// object.
struct Place {
    explicit Place(const SlotController& sc) : path(sc.gameObject().Path()) {
        // Without a builder on the controller's own object, file stays empty and messages are left
        // with the object path; the warning in CheckPayTable tests for this.
        const auto* builder = sc.gameObject().GetComponent<MachineBuilder>();
        if (builder) file = builder->machine;
    }
    // Does not return, so the code after a failed test may rely on the tested condition, as
    // CheckReels does when it dereferences reel right after the null test.
    [[noreturn]] void Fail(const std::string& field, const std::string& what) const {
        throw eng::ContentError(file, path, field, what);
    }
    std::string file, path;
};

// Counts reels from 1 for the reader, unlike the "slotGroupsBeh[r]" of the missing-reel message,
// which is the index from 0.
std::string ReelField(size_t r, const SlotGroupBehavior& reel) {
    return "reel " + std::to_string(r + 1) + " (" + reel.gameObject().Path() + ")";
}

void CheckNumbers(const SlotController& sc, const Place& at) {
    if (sc.slotTilesCount < kMinTilesCount || sc.slotTilesCount > kMaxTilesCount)
        at.Fail("slotTilesCount",
                "expected " + std::to_string(kMinTilesCount) + " to " +
                    std::to_string(kMaxTilesCount) +
                    " tiles per cylinder (the three rows and a hidden back), not " +
                    std::to_string(sc.slotTilesCount));
    // The negated comparison also rejects NaN, which a test for "<= 0" would let through.
    if (!(sc.mainRotateTime > 0))
        at.Fail("mainRotateTime", "expected a main rotation of more than 0 seconds, not " +
                                      Number(sc.mainRotateTime));
    if (sc.levelUpReward < 0)
        at.Fail("levelUpReward",
                "expected 0 coins or more, not " + std::to_string(sc.levelUpReward));
}

void CheckReels(const SlotController& sc, const Place& at, int symbols, const std::string& range) {
    for (size_t r = 0; r < sc.slotGroupsBeh.size(); ++r) {
        const SlotGroupBehavior* reel = sc.slotGroupsBeh[r].Get();
        if (!reel) at.Fail("slotGroupsBeh[" + std::to_string(r) + "]", "missing reel");
        const std::string field = ReelField(r, *reel);
        if (reel->symbOrder.empty()) at.Fail(field, "the strip is empty");
        for (size_t k = 0; k < reel->symbOrder.size(); ++k) {
            int id = reel->symbOrder[k];
            // In a machine without symbols the upper bound is 0, so the first strip position
            // already fails here.
            if (id < 0 || id >= symbols)
                at.Fail(field + " strip position " + std::to_string(k),
                        "symbol id " + std::to_string(id) + " is outside the symbol set (" + range +
                            ")");
        }
        // Widened to 64 bits before the 1 is added, so a multiplier at the top of the int range
        // cannot wrap. A strip of 30 with multiplier 1 makes 2 passes and 60 steps.
        const int64_t passes = static_cast<int64_t>(reel->spinSpeedMultiplier) + 1;
        const int64_t steps = static_cast<int64_t>(reel->symbOrder.size()) * passes;
        if (steps > kMaxStepsPerSpin)
            at.Fail(field + " spinSpeedMultiplier",
                    "a spin would turn up to " + std::to_string(steps) + " tile steps (" +
                        std::to_string(reel->symbOrder.size()) + " strip positions times " +
                        std::to_string(passes) + " passes); at most " +
                        std::to_string(kMaxStepsPerSpin) + " are allowed");
    }
}

void CheckPayTable(const SlotController& sc, const Place& at, int symbols,
                   const std::string& range) {
    for (size_t e = 0; e < sc.payTable.size(); ++e) {
        const PayLine& entry = sc.payTable[e];
        std::string field = "payTable[" + std::to_string(e) + "] " + Cells(entry.line);
        // Rejects only ids past the last symbol; a negative cell is let through.
        for (size_t i = 0; i < entry.line.size(); ++i)
            if (entry.line[i] >= symbols)
                at.Fail(field, "cell " + std::to_string(i) + " names symbol id " +
                                   std::to_string(entry.line[i]) + ", which does not exist (" +
                                   range + ")");
        if (entry.pay < 0)
            at.Fail(field + " pay", "expected 0 coins or more, not " + std::to_string(entry.pay));
        if (entry.freeSpins < 0)
            at.Fail(field + " freeSpins",
                    "expected 0 free spins or more, not " + std::to_string(entry.freeSpins));
        // Logged and not thrown: loading goes on and the entry stays in the table.
        if (entry.line.size() != sc.slotGroupsBeh.size())
            eng::LogWarning((at.file.empty() ? at.path : at.file) + ": " + field + " has " +
                            std::to_string(entry.line.size()) + " cells for " +
                            std::to_string(sc.slotGroupsBeh.size()) +
                            " reels: this entry never matches");
    }
}

// Every line wins at most its best entry; all lines at once, times the highest line bet, must fit
// the coin count (and the free spins theirs), so that no win wraps round.
void CheckWinLimits(const SlotController& sc, const Place& at, size_t payLines) {
    // Starting from 0, a table that is empty or awards nothing leaves these at 0, which skips the
    // tests below and their division by zero.
    int64_t maxPay = 0, maxSpins = 0;
    for (const PayLine& entry : sc.payTable) {
        maxPay = std::max<int64_t>(maxPay, entry.pay);
        maxSpins = std::max<int64_t>(maxSpins, entry.freeSpins);
    }
    // The floor of 1 keeps a maxLineBet of 0 or less from turning the product into 0 or a negative
    // number, which would pass any pay.
    const int64_t lineBet = sc.useLineBetMultiplier ? std::max(1, sc.maxLineBet) : 1;
    const int64_t limit = std::numeric_limits<int32_t>::max();
    // On a ways machine every symbol may win on all its ways at once, each wild multiplying.
    int64_t lines = static_cast<int64_t>(payLines);
    if (sc.features.ways) {
        // Here lines counts winning ways instead: symbols x 3 rows per reel, times the wild
        // multiplier from the second reel on. With 8 symbols, 5 reels and multiplier 2 that is 8 x
        // 3 x 6 x 6 x 6 x 6 = 31104. The loop stops once the limit is reached, so many reels
        // cannot overflow the count.
        lines = static_cast<int64_t>(sc.slotIcons.size());
        for (size_t r = 0; r < sc.slotGroupsBeh.size() && lines < limit; ++r)
            lines *= 3 * (r > 0 ? std::max(1, sc.features.wildMultiplier) : 1);
    }
    // Dividing the limit avoids a three-way product that might overflow. 20 lines at line bet 10
    // with a best pay of 50 compare 200 with 2147483647 / 50 = 42949672 and pass.
    if (maxPay > 0 && lines * lineBet > limit / maxPay)
        at.Fail("payTable", "a spin could win " + std::to_string(lines) + " lines x " +
                                std::to_string(maxPay) + " coins x line bet " +
                                std::to_string(lineBet) + ", more than the " +
                                std::to_string(limit) + " coins a count holds");
    // Free spins are not scaled by the line bet, so lineBet is left out of this test.
    if (maxSpins > 0 && lines > limit / maxSpins)
        at.Fail("payTable", "a spin could win " + std::to_string(lines) + " lines x " +
                                std::to_string(maxSpins) + " free spins, more than the " +
                                std::to_string(limit) + " a count holds");
}

void CheckScale(const SlotController& sc, const Place& at) {
    for (size_t r = 0; r < sc.slotGroupsBeh.size(); ++r) {
        const SlotGroupBehavior* reel = sc.slotGroupsBeh[r].Get();
        if (!reel) continue;
        // Walks from the reel up to the root, because a zero or negative scale on any parent
        // distorts the reel as much as its own would.
        for (const eng::Transform* t = &reel->transform(); t; t = t->parent()) {
            const eng::Vec3 s = t->localScale();
            // Thrown directly and not through Fail, so that the error names the object with the
            // bad scale, perhaps a parent, instead of the controller's.
            if (!(s.x > 0 && s.y > 0 && s.z > 0))
                throw eng::ContentError(at.file, t->gameObject().Path(), "scale",
                                        "expected a scale above 0 on every axis, not [" +
                                            Number(s.x) + ", " + Number(s.y) + ", " + Number(s.z) +
                                            "] (it holds " + ReelField(r, *reel) + ")");
        }
    }
}

// With the holder unturned, tile 0 is at the front, tile 1 a row above and the last tile a row
// below; a read point that sees another tile (or none) would pay for a symbol not shown in its
// row.
void CheckReadPoints(const SlotController& sc, const Place& at) {
    for (size_t r = 0; r < sc.slotGroupsBeh.size(); ++r) {
        const SlotGroupBehavior* reel = sc.slotGroupsBeh[r].Get();
        // Without tiles there is nothing to compare, and n - 1 below would be no valid index.
        if (!reel || reel->slotSymbols.empty()) continue;
        const int n = static_cast<int>(reel->slotSymbols.size());
        const struct {
            const eng::Ref<RayCaster>* point;
            const char* name;
            int tile;
            const char* row;
        } rows[] = {{&reel->topRayCaster, "topRayCaster", 1, "top"},
                    {&reel->middleRayCaster, "middleRayCaster", 0, "middle"},
                    {&reel->bottomRayCaster, "bottomRayCaster", n - 1, "bottom"}};
        for (const auto& row : rows) {
            if (!*row.point) at.Fail(ReelField(r, *reel) + " " + row.name, "missing read point");
            const ReelTile* seen = (*row.point)->GetSymbol();
            const ReelTile* expected = reel->slotSymbols[static_cast<size_t>(row.tile)];
            // Compares the tile objects, not their symbols: a read point on a neighbouring tile is
            // rejected even if both happen to show the same symbol.
            if (seen == expected) continue;
            at.Fail(ReelField(r, *reel) + " " + row.name,
                    std::string("the read point over the ") + row.row + " row sees " +
                        (seen ? "tile '" + seen->gameObject().name() + "'" : "no tile") +
                        " instead of '" + expected->gameObject().name() +
                        "': the pay would not follow what the reel shows (check the scale and "
                        "positions of the machine, the reel and its read points)");
        }
    }
}

}  // namespace

void CheckMachine(const SlotController& sc) {
    const Place at(sc);
    // The count is the exclusive upper bound for every id tested below; range spells out the same
    // bound for the messages, "0 .. 7" for 8 symbols.
    const int symbols = static_cast<int>(sc.slotIcons.size());
    const std::string range =
        symbols > 0 ? "0 .. " + std::to_string(symbols - 1) : "none: the machine has no symbols";
    CheckNumbers(sc, at);
    CheckReels(sc, at, symbols, range);
    CheckPayTable(sc, at, symbols, range);
}

void CheckMachineLimits(const SlotController& sc, size_t payLines) {
    const Place at(sc);
    // A ways machine may have no lines at all, since CheckWinLimits then ignores payLines and
    // works from symbols and reels.
    if (payLines == 0 && !sc.features.ways)
        at.Fail("lines", "the machine has no pay lines (LineBehavior objects): no spin could win");
    CheckWinLimits(sc, at, payLines);
    CheckScale(sc, at);
}

void CheckBuiltMachine(const SlotController& sc, size_t payLines) {
    // Runs before the read points so that a bad scale is reported as such, and not as a read point
    // that sees the wrong tile.
    CheckMachineLimits(sc, payLines);
    CheckReadPoints(sc, Place(sc));
}

}  // namespace Sorvo
