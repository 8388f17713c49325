// sorvo-sim's progress line: what it says, and when it draws and wipes itself.
#include <gtest/gtest.h>

#include <sstream>

#include "tools/report/progress_line.h"
#include "tools/report/run_sim.h"

namespace report {
namespace {

TEST(ProgressLine, TellsShareRateAndTimeLeft) {
    struct Case {
        uint64_t done, total;
        double seconds;
        const char* text;
    } cases[] = {
        {0, 1'000'000, 0.0, "0.0 % of 1,000,000 spins"},
        {250'000, 1'000'000, 2.0, "25.0 % of 1,000,000 spins, 0.12 million spins/s, 0:06 left"},
        {1'000'000, 1'000'000, 0.5, "100.0 % of 1,000,000 spins, 2.00 million spins/s, 0:00 left"},
        {1, 10'001, 1.0, "0.0 % of 10,001 spins, 0.00 million spins/s, 2:46:40 left"},
    };
    for (const Case& c : cases) EXPECT_EQ(ProgressText(c.done, c.total, c.seconds), c.text);
}

TEST(ProgressLine, DrawsAfterASecondAtMostFourTimesASecondThenWipes) {
    std::ostringstream out;
    ProgressLine line(out, 100);
    line.Update(10, 0.9);  // a short run shows nothing
    EXPECT_EQ(out.str(), "");
    line.Update(50, 1.0);
    line.Update(60, 1.1);  // too soon after the last
    EXPECT_EQ(out.str(), "\r" + ProgressText(50, 100, 1.0));
    line.Update(100, 2.0);
    const std::string drawn = out.str();
    EXPECT_EQ(drawn.substr(drawn.rfind('\r')), "\r" + ProgressText(100, 100, 2.0));
    line.Finish();
    const size_t width = ProgressText(100, 100, 2.0).size();
    EXPECT_EQ(out.str(), drawn + "\r" + std::string(width, ' ') + "\r");

    // Without the terminal flag the command writes no carriage return anywhere.
    std::ostringstream sout, serr;
    ASSERT_EQ(RunSim({"--content", SORVO_CONTENT_DIR, "LuckySevens", "--spins", "2000000",
                      "--threads", "2", "--seed", "1", "--no-exact"},
                     sout, serr),
              0);
    EXPECT_EQ((sout.str() + serr.str()).find('\r'), std::string::npos);
}

}  // namespace
}  // namespace report
