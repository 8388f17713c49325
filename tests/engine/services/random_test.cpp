/*
 * Checks how raw 32-bit values become integers and floats, and how the shared Random state is
 * seeded and redirected. The statistical tests draw from the built-in generator, seeded by the
 * fixture, so their counts repeat from run to run; the exact tests install a ScriptedSource that
 * feeds chosen raw values. Because Random is shared between tests, the fixture resets it after
 * each one.
 */
#include "engine/services/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace eng {
namespace {

// Plays back a fixed list of raw values, so the mapping from raw bits to results can be checked.
class ScriptedSource : public RandomSource {
public:
    explicit ScriptedSource(std::vector<uint32_t> values) : values_(std::move(values)) {}
    // The list starts over once it is used up, so a single entry serves any number of draws. It
    // must not be empty, as the index is taken modulo its size.
    uint32_t NextU32() override { return values_[next_++ % values_.size()]; }

private:
    std::vector<uint32_t> values_;
    size_t next_ = 0;
};

class RandomTest : public testing::Test {
protected:
    void SetUp() override { Random::Seed(12345); }
    void TearDown() override {
        // Scripted sources are locals of the test body and are gone by now; this drops the pointer
        // to them before another test draws.
        Random::SetSource(nullptr);
        Random::Seed(0);
    }
};

TEST(Pcg32Test, MatchesTheReferenceSequence) {
    // First outputs of the reference PCG32 for seed 42, stream 54.
    Pcg32 generator(42, 54);
    const uint32_t expected[] = {0xa15c02b7, 0x7b47f409, 0xba1d3330,
                                 0x83d2f293, 0xbfa4784b, 0xcbed606e};
    for (uint32_t value : expected) EXPECT_EQ(generator.NextU32(), value);
}

TEST_F(RandomTest, IntRangeStaysInBoundsAndReturnsAWhenEmpty) {
    struct Case {
        int a, b;
    };
    // INT_MIN to INT_MAX spans 4294967295 values, more than int can hold, so the width cannot be
    // computed as b - a in int.
    for (Case c : {Case{0, 1}, Case{-3, 3}, Case{10, 13}, Case{INT_MIN, INT_MAX},
                   Case{INT_MAX - 1, INT_MAX}, Case{INT_MIN, INT_MIN + 1}}) {
        for (int i = 0; i < 2000; ++i) {
            const int value = Random::Range(c.a, c.b);
            ASSERT_GE(value, c.a);
            ASSERT_LT(value, c.b);
        }
    }
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(7, 3), 7);
    EXPECT_EQ(Random::Range(INT_MAX, INT_MIN), INT_MAX);
}

TEST_F(RandomTest, IntRangeIsUniform) {
    int counts[6] = {};
    const int draws = 60000;
    for (int i = 0; i < draws; ++i) ++counts[Random::Range(0, 6)];
    // Each value is expected 10000 times, and 5% of that, 500, is allowed either way.
    for (int count : counts) EXPECT_NEAR(count, draws / 6, draws / 6 / 20);
}

TEST_F(RandomTest, IntRangeHasNoModuloBias) {
    // A span of 3 * 2^30: reducing 32 random bits modulo the span would land in the first third
    // half of the time instead of a third.
    const int a = INT_MIN;
    // 3 * 2^30 does not fit in int, so the sum is done in 64 bits and only its result, 1073741824,
    // is narrowed.
    const int b = static_cast<int>(int64_t{INT_MIN} + 3 * (int64_t{1} << 30));
    const int first_third_end = INT_MIN + (1 << 30);
    int in_first_third = 0;
    const int draws = 100000;
    for (int i = 0; i < draws; ++i) in_first_third += Random::Range(a, b) < first_third_end;
    EXPECT_NEAR(in_first_third / double(draws), 1.0 / 3.0, 0.01);
}

TEST_F(RandomTest, FloatsIncludeBothEnds) {
    ScriptedSource lowest({0u});
    Random::SetSource(&lowest);
    EXPECT_EQ(Random::Value(), 0.0f);
    EXPECT_EQ(Random::Range(2.0f, 4.5f), 2.0f);
    ScriptedSource highest({0xffffffffu});
    Random::SetSource(&highest);
    EXPECT_EQ(Random::Value(), 1.0f);
    EXPECT_EQ(Random::Range(2.0f, 4.5f), 4.5f);
    // Neither 0.1 nor 0.7 is exact in binary, so a + (b - a) may miss b by a rounding step; the
    // top value must still be b itself.
    EXPECT_EQ(Random::Range(0.1f, 0.7f), 0.7f);
    EXPECT_EQ(Random::Range(3.0f, -1.0f), -1.0f);  // reversed ends: still between them
}

TEST_F(RandomTest, FloatsStayInRangeAndSpreadOverIt) {
    float lowest = 1, highest = 0;
    for (int i = 0; i < 20000; ++i) {
        const float value = Random::Value();
        ASSERT_GE(value, 0.0f);
        ASSERT_LE(value, 1.0f);
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
        const float ranged = Random::Range(-2.5f, 0.5f);
        ASSERT_GE(ranged, -2.5f);
        ASSERT_LE(ranged, 0.5f);
    }
    EXPECT_LT(lowest, 0.001f);
    EXPECT_GT(highest, 0.999f);
}

TEST_F(RandomTest, SeedMakesRunsRepeatable) {
    auto run = [] {
        std::vector<float> values;
        for (int i = 0; i < 50; ++i) {
            values.push_back(static_cast<float>(Random::Range(0, 1000)));
            values.push_back(Random::Value());
        }
        return values;
    };
    Random::Seed(99);
    const auto first = run();
    Random::Seed(99);
    EXPECT_EQ(run(), first);
    Random::Seed(100);
    EXPECT_NE(run(), first);
}

TEST_F(RandomTest, SetSourceReplacesAndNullRestoresTheBuiltInGenerator) {
    // Raw values scale onto the range: the bottom, the middle and the top of 32 bits.
    ScriptedSource scripted({1u, 0x80000001u, 0xffffffffu});
    Random::SetSource(&scripted);
    EXPECT_EQ(&Random::Source(), &scripted);
    // Taken as fractions of 2^32 and multiplied by 10, the three raw values give just over 0, just
    // over 5 and just under 10, each rounded down.
    EXPECT_EQ(Random::Range(0, 10), 0);
    EXPECT_EQ(Random::Range(0, 10), 5);
    EXPECT_EQ(Random::Range(0, 10), 9);

    Random::SetSource(nullptr);
    Random::Seed(5);
    Pcg32 reference(5);
    EXPECT_EQ(Random::Source().NextU32(), reference.NextU32());
}

}  // namespace
}  // namespace eng
