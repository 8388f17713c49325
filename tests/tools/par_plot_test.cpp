// The par sheet's picture: the bars read back from the SVG of the hand-worked tiny machine hold
// the par sheet's own figures, at the heights of their scales.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <regex>

#include "tests/game/core/machine_rig.h"
#include "tests/tools/tiny_machine.h"
#include "tools/report/machine_load.h"
#include "tools/report/par_plot.h"
#include "tools/report/par_sheet.h"

namespace report {
namespace {

struct Bar {
    double x, y, width, height;
    std::string title;
};

std::vector<Bar> Bars(const std::string& svg, const std::string& kind) {
    const std::regex rect("<rect class=\"" + kind +
                          "\" x=\"([0-9.]+)\" y=\"([0-9.]+)\" width=\"([0-9.]+)\" "
                          "height=\"([0-9.]+)\"[^>]*><title>([^<]*)</title>");
    std::vector<Bar> bars;
    for (std::sregex_iterator i(svg.begin(), svg.end(), rect), end; i != end; ++i)
        bars.push_back({std::stod((*i)[1]), std::stod((*i)[2]), std::stod((*i)[3]),
                        std::stod((*i)[4]), (*i)[5]});
    return bars;
}

TEST(ParPlot, BarsOfTheTinyMachineHoldItsParSheetFigures) {
    Sorvo::testing::BakedContent content;
    LoadedMachine m;
    ASSERT_EQ(LoadMachine(Sorvo::testing::WriteMachineFile(TinyMachine(), "tiny"), m), "");
    const MachineTables t = MachineTables::FromController(*m.controller, m.lines);
    const ParSheet p = MakeParSheet(t, ParSheetOptions{});
    const std::string svg = ParSheetSvg(p, t, "content/machines/tiny.json");
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    EXPECT_NE(svg.find("tiny  ·  return to player " + Fixed(p.figures.totalReturn, 2) + " %"),
              std::string::npos);

    // The share-of-spins scale: decade ticks from 1 % (the smallest share, 1/18, is above it).
    std::map<std::string, double> ticks;
    const std::regex tick("<g class=\"tick\"><text x=\"[0-9.]+\" y=\"([0-9.]+)\"[^>]*>([^<]*)<");
    for (std::sregex_iterator i(svg.begin(), svg.end(), tick), end; i != end; ++i)
        ticks[(*i)[2]] = std::stod((*i)[1]) - 5;  // labels sit 5 px below their line
    ASSERT_EQ(ticks.size(), 3u);
    const double bottom = ticks.at("1 %"), decade = (ticks.at("1 %") - ticks.at("100 %")) / 2;
    EXPECT_NEAR(ticks.at("10 %"), bottom - decade, 0.15);

    // Bands 0, (1, 5] and (5, 20] hold spins (7/9, 1/6, 1/18); the others have no bar.
    const std::vector<Bar> bands = Bars(svg, "band");
    const char* keys[] = {"win0", "win1xTo5x", "win5xTo20x"};
    const double shares[] = {7.0 / 9, 1.0 / 6, 1.0 / 18};
    ASSERT_EQ(bands.size(), 3u);
    for (size_t b = 0; b < bands.size(); ++b) {
        const FigureInfo& info = Figure(keys[b]);
        EXPECT_NEAR(info.read(p.figures), shares[b], 1e-12);
        EXPECT_EQ(bands[b].title, std::string(info.label) + ": " + info.text(shares[b]));
        EXPECT_NEAR(bands[b].y, bottom - std::log10(100 * shares[b]) * decade, 0.15) << b;
        EXPECT_NEAR(bands[b].y + bands[b].height, bottom, 0.15) << b;
        if (b > 0) {
            EXPECT_LT(bands[b - 1].x, bands[b].x);
        }
    }

    // Cherry leads A A A and its variants (10/18 of the bet), lemon B B any and B W any (2/6).
    const std::vector<SymbolReturn> symbols = SymbolReturns(p, t);
    ASSERT_EQ(symbols.size(), 2u);
    EXPECT_NEAR(symbols[0].returnPercent, 1000.0 / 18, 1e-9);
    EXPECT_NEAR(symbols[1].returnPercent, 200.0 / 6, 1e-9);
    EXPECT_NEAR(symbols[0].returnPercent + symbols[1].returnPercent, p.figures.lineReturn, 1e-9);
    const std::vector<Bar> bars = Bars(svg, "symbol");
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_EQ(bars[0].title,
              "symbol_cherry: 55.5556 % of the total bet, 62.5000 % of the line return");
    EXPECT_EQ(bars[1].title,
              "symbol_lemon: 33.3333 % of the total bet, 37.5000 % of the line return");
    EXPECT_EQ(bars[0].x, bars[1].x);
    EXPECT_NEAR(bars[0].width / bars[1].width, 5.0 / 3, 0.01);
}

}  // namespace
}  // namespace report
