// sorvo-report --watch: the sheet again after every save, a broken save said as without --watch
// and the watch going on.
#include "tools/report/report_watch.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/content/assets.h"
#include "tests/game/core/machine_rig.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/tiny_machine.h"
#include "tools/report/run_report.h"

namespace report {
namespace {

// Writes the text beside the target and renames it over, so a watcher polling the path meets
// either the old file or the whole new one. The unnamed stream closes at the end of its statement,
// which flushes the text before the rename. A failed assertion returns from this helper only; the
// calling test runs on.
void Save(const std::string& path, const std::string& text) {
    const std::string next = path + ".saving";
    std::ofstream(next) << text;
    ASSERT_EQ(std::rename(next.c_str(), path.c_str()), 0);
}

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// The JSON document of each print, split at the separators; null where nothing was printed.
std::vector<nlohmann::json> Sheets(const std::string& out) {
    std::vector<nlohmann::json> sheets;
    size_t from = 0;
    // Three separators give four entries, so entry k is what followed save k and entry 0 the print
    // before any save.
    while (from <= out.size()) {
        size_t to = out.find("\n===== ", from);
        const std::string part = out.substr(from, to == std::string::npos ? to : to - from);
        const size_t open = part.find('{'), close = part.rfind('}');
        // Cutting from the first brace to the last drops plain text around the document.
        sheets.push_back(open == std::string::npos
                             ? nlohmann::json()
                             : nlohmann::json::parse(part.substr(open, close - open + 1)));
        if (to == std::string::npos) break;
        // Skips the rest of the separator's line, path included. That line has to end in a
        // newline: npos + 1 would be 0 and start the split over.
        from = out.find('\n', to + 1) + 1;
    }
    return sheets;
}

TEST(ReportWatch, PrintsAgainOnEverySaveAndGoesOnAfterABrokenOne) {
    Sorvo::testing::BakedContent content;
    eng::testing_support::TempDir dir;
    const std::string path = dir.File("tiny.json");
    nlohmann::json higher = TinyMachine();
    higher["payTable"][0]["pay"] = 400;
    nlohmann::json broken = TinyMachine();
    broken["payTable"][0]["line"][1] = "cheri";

    Save(path, broken.dump());
    std::ostringstream plainOut, plainErr;
    // The plain run supplies the exact error text that the watch is compared with below.
    ASSERT_EQ(RunReport({"--json", path}, plainOut, plainErr), 1);
    ASSERT_NE(plainErr.str().find("payTable[0].line[1]"), std::string::npos) << plainErr.str();

    // A good file has to be back before the watch starts, so that entry 0 is a sheet to compare
    // with.
    Save(path, TinyMachine().dump());
    const std::vector<std::string> saves = {higher.dump(), broken.dump(), TinyMachine().dump()};
    size_t saved = 0;
    int polls = 0;
    std::ostringstream out, err;
    WatchControl control;
    control.interval = std::chrono::milliseconds(2);
    control.settleSeconds = 0.01;
    control.keepWatching = [&] {
        // The next save once the last one has been printed; a few seconds at most.
        if (++polls > 3000) return false;
        // Separators printed equal saves made once the last save is answered. At 0 and 0 the first
        // save goes out at once; at 3 and 3 the watch ends.
        if (Count(out.str(), "\n===== " + path + " saved at ") == saved) {
            if (saved == saves.size()) return false;
            Save(path, saves[saved++]);
        }
        return true;
    };
    EXPECT_EQ(RunReport({"--json", "--watch", path}, out, err, control), 0);
    // Fewer saves here means the polls ran out. If only the last print is missing, the count of
    // sheets catches it.
    ASSERT_EQ(saved, saves.size()) << out.str() << err.str();

    const std::vector<nlohmann::json> sheets = Sheets(out.str());
    ASSERT_EQ(sheets.size(), 4u);
    EXPECT_GT(sheets[1]["payTableSumPercent"], sheets[0]["payTableSumPercent"]);
    EXPECT_TRUE(sheets[2].is_null());  // the broken save printed no sheet
    // Equality, not a search: the broken save is reported once, and the good saves add nothing to
    // the errors.
    EXPECT_EQ(err.str(), plainErr.str());
    EXPECT_EQ(sheets[3]["payTable"], sheets[0]["payTable"]);
    EXPECT_EQ(sheets[3]["parSheet"]["figures"], sheets[0]["parSheet"]["figures"]);
}

TEST(ReportWatch, WatchesTheMachineFileOfAScene) {
    Sorvo::testing::BakedContent content;
    std::string why;
    EXPECT_EQ(MachineFileOf("FruitParty", &why), eng::Assets::PathOf("machines/fruit_party.json"));
    // Both failures return an empty path, so only the reason tells a scene without a machine from
    // an unknown name.
    EXPECT_EQ(MachineFileOf("Lobby", &why), "");
    EXPECT_EQ(why, "scene Lobby reads no machine file (it has no MachineBuilder)");
    EXPECT_EQ(MachineFileOf("NoSuchMachine", &why), "");
    EXPECT_NE(why.find("no machine named \"NoSuchMachine\""), std::string::npos);
}

}  // namespace
}  // namespace report
