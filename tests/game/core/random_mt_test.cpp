#include "game/core/random_mt.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <sstream>

namespace Sorvo {
namespace {

// The standard library's MT19937 loaded with the same 624 words: both must then produce the same
// outputs across several regenerations.
std::mt19937 StandardTwisterWithStateOf(const RandomMT& mt) {
    std::stringstream text;
    for (int i = 0; i < RandomMT::N; ++i) text << mt.state[i] << ' ';
    text << mt.next;  // the index, which the word list is read back with
    std::mt19937 standard;
    text >> standard;
    EXPECT_FALSE(text.fail());
    return standard;
}

TEST(RandomMTTest, MatchesTheStandardGeneratorAfterSeeding) {
    for (uint64_t seed : {uint64_t{4357}, uint64_t{1}, uint64_t{0xFFFFFFFFFFull}}) {
        RandomMT mt;
        mt.SeedMT(seed);
        EXPECT_EQ(mt.next, RandomMT::N);
        std::mt19937 standard = StandardTwisterWithStateOf(mt);
        for (int i = 0; i < 3 * RandomMT::N + 5; ++i) {
            uint64_t value = mt.RandomInt();
            ASSERT_EQ(value, uint64_t{standard()}) << "seed " << seed << ", output " << i;
            ASSERT_LE(value, uint64_t{UINT32_MAX});
        }
    }
}

TEST(RandomMTTest, ConstructorSeedsWith4357AndSeedingFillsAllWordsTopDown) {
    RandomMT fresh, seeded;
    seeded.SeedMT(4357);
    EXPECT_EQ(fresh.state, seeded.state);
    // x = 4357 | 1, then x *= 69069 before each word, from word 624 down to word 0.
    uint32_t x = 4357u * 69069u;
    EXPECT_EQ(fresh.state[624], x);
    EXPECT_EQ(fresh.state[623], x * 69069u);
    // An even seed is made odd first.
    RandomMT even;
    even.SeedMT(4356);
    EXPECT_EQ(even.state, fresh.state);
}

TEST(RandomMTTest, RandomRangeStaysWithinBothEnds) {
    RandomMT mt;
    for (int i = 0; i < 1000; ++i) EXPECT_EQ(mt.RandomRange(0, 0), 0);
    struct Case {
        int lo, hi;
    } cases[] = {{0, 1}, {0, 31}, {-5, 5}, {10, 12}, {7, 7}};
    for (const Case& c : cases) {
        bool sawLo = false, sawHi = false;
        for (int i = 0; i < 5000; ++i) {
            int v = mt.RandomRange(c.lo, c.hi);
            ASSERT_GE(v, c.lo);
            ASSERT_LE(v, c.hi);
            sawLo |= v == c.lo;
            sawHi |= v == c.hi;
        }
        EXPECT_TRUE(sawLo && sawHi) << c.lo << ".." << c.hi;
    }
}

TEST(RandomMTTest, RandomRangeFoldsTheSignedRemainder) {
    // The raw output read as a signed int, remainder toward zero, absolute value, plus lo.
    RandomMT mt, raw;
    for (int i = 0; i < 2000; ++i) {
        auto v = static_cast<int32_t>(static_cast<uint32_t>(raw.RandomInt()));
        int r = v % 7;
        ASSERT_EQ(mt.RandomRange(3, 9), (r < 0 ? -r : r) + 3);
    }
}

}  // namespace
}  // namespace Sorvo
