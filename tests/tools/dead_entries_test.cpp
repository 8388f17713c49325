// Entries a line can never be paid by are named with the entry that pays instead.
#include "tools/report/dead_entries.h"

#include <gtest/gtest.h>

namespace report {
namespace {

TEST(DeadEntries, AnEntryReplacedOnEveryLineOrAskingForWhatNoReelShowsIsNamed) {
    constexpr int A = 0, B = 1, C = 2;
    Sorvo::MachineModel m;
    m.strips = {{A, B}, {A, B}, {A, B}};
    m.lineRows = {{1, 1, 1}};
    m.symbolCount = 3;
    const std::vector<Sorvo::PayLine> table = {
        Sorvo::PayLine({A, A, A}, 10),  // every line showing it pays the free spins below
        Sorvo::PayLine({A, A, -1}, 0, 5),
        Sorvo::PayLine({B, B, B}, 20),  // paid: nothing else matches
        Sorvo::PayLine({C, C, C}, 50),  // no reel shows C
    };
    m.payTableFull = table;
    const std::vector<DeadEntry> dead = DeadEntries(m, table, {"ace", "bell", "crown"});
    ASSERT_EQ(dead.size(), 2u);
    EXPECT_EQ(dead[0].entry, 0u);
    EXPECT_EQ(dead[0].why,
              "payTable[0] ace ace ace is never paid: payTable[1] ace ace any (pay 0, free "
              "spins 5) pays instead");
    EXPECT_EQ(dead[1].entry, 3u);
    EXPECT_EQ(dead[1].why, "payTable[3] crown crown crown is never paid: reel 1 never shows crown");
}

}  // namespace
}  // namespace report
