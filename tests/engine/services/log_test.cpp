/*
 * Checks where log lines go and how numbers become text. Log calls reach one current sink, stderr
 * by default; a LogCapture takes over when it is built and hands back when it is destroyed, so the
 * block scopes in the tests decide which sink sees a line. The formatting tests compare with fixed
 * texts and also read the text back into a number.
 */
#include "engine/services/log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "engine/services/random.h"

namespace eng {
namespace {

TEST(LogTest, DefaultSinkWritesPrefixedLinesToStderr) {
    testing::internal::CaptureStderr();
    Log("Spins count from game start: 3");
    LogWarning("low balance");
    LogError("settings store gone");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Spins count from game start: 3\nwarning: low balance\nerror: settings store gone\n");
}

TEST(LogTest, CaptureCollectsLinesAndLevelsInsteadOfStderr) {
    testing::internal::CaptureStderr();
    {
        LogCapture capture;
        Log("one");
        LogWarning("two");
        LogError("three");
        EXPECT_EQ(capture.Lines(), (std::vector<std::string>{"one", "two", "three"}));
        EXPECT_EQ(capture.Levels(),
                  (std::vector<LogLevel>{LogLevel::Info, LogLevel::Warning, LogLevel::Error}));
        EXPECT_TRUE(capture.Contains("hre"));
        EXPECT_FALSE(capture.Contains("four"));
        capture.Clear();
        EXPECT_TRUE(capture.Lines().empty());
        EXPECT_TRUE(capture.Levels().empty());
    }
    // The stderr capture began before the LogCapture, so a line that slipped past the LogCapture
    // would show up here.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(LogTest, CapturesNestAndRestoreThePreviousSink) {
    LogCapture outer;
    Log("before");
    {
        // Captures have to end in the reverse order of their creation, which the block ensures;
        // outer then collects again and never sees "inside".
        LogCapture inner;
        Log("inside");
        EXPECT_EQ(inner.Lines(), std::vector<std::string>{"inside"});
    }
    Log("after");
    EXPECT_EQ(outer.Lines(), (std::vector<std::string>{"before", "after"}));
}

TEST(FormatFloatTest, GivesShortestReadableText) {
    // Size alone does not choose the exponent form: 10000000 becomes 1E+07, while 16777216, of the
    // same magnitude but with eight significant digits, stays plain. Negative zero keeps its sign.
    const std::pair<float, const char*> cases[] = {
        {0.5f, "0.5"},
        {2.0f, "2"},
        {7.5f, "7.5"},
        {0.0f, "0"},
        {-0.0f, "-0"},
        {100.0f, "100"},
        {-3.25f, "-3.25"},
        {0.1f, "0.1"},
        {1.0f / 3.0f, "0.33333334"},
        {0.0001f, "0.0001"},
        {0.00001f, "1E-05"},
        {0.000015f, "1.5E-05"},
        {123456.7f, "123456.7"},
        {1000000.0f, "1000000"},
        {10000000.0f, "1E+07"},
        {16777216.0f, "16777216"},
        {123456789.0f, "1.2345679E+08"},
        {std::numeric_limits<float>::max(), "3.4028235E+38"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
        {-std::numeric_limits<float>::infinity(), "-Infinity"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(FormatFloat(value), text) << text;
}

TEST(FormatFloatTest, EveryFloatReadsBackExactly) {
    Pcg32 bits(7);
    for (int i = 0; i < 200000; ++i) {
        const uint32_t pattern = bits.NextU32();
        float value;
        // Random bit patterns, unlike random values, reach tiny and huge exponents alike. memcpy
        // reinterprets the bits without breaking the aliasing rules. NaN has to be skipped because
        // it never equals itself.
        std::memcpy(&value, &pattern, sizeof value);
        if (!std::isfinite(value)) continue;
        const std::string text = FormatFloat(value);
        ASSERT_EQ(std::strtof(text.c_str(), nullptr), value) << text;
    }
}

TEST(FormatDoubleTest, GivesShortestReadableText) {
    const std::pair<double, const char*> cases[] = {
        {10800.0, "10800"},
        {0.1, "0.1"},
        {600.5, "600.5"},
        {1.0 / 3.0, "0.3333333333333333"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E+15"},
        {2.5e-7, "2.5E-07"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(FormatDouble(value), text) << text;
}

}  // namespace
}  // namespace eng
