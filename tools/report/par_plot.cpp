/*
 * Builds the par sheet picture as one SVG string. ParSheetSvg writes a heading, the win
 * distribution and the symbol returns into a single Svg buffer, then wraps that buffer in the
 * document header and gradient definitions. Each panel function takes the y of its top edge and
 * returns the y of its bottom edge, so the panels stack and the page height is known only after
 * the last one is drawn. Units are SVG units with y growing downwards, and later elements paint
 * over earlier ones, so the order of the calls matters.
 */
#include "tools/report/par_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "tools/report/spin_tally.h"

namespace report {

namespace {

// The game's colours: deep purple panels, gold bars, cream and lilac text.
const char* const kGold = "url(#gold)";
const char* const kTitle = "#ffd23a";
const char* const kCream = "#fff6c0";
const char* const kLilac = "#cbb6ee";
const char* const kGrid = "#4c0b80";
const char* const kAxis = "#8a5cc8";
const char* const kPanel = "#220a52";
const char* const kFont = "Lato, 'DejaVu Sans', Arial, sans-serif";

constexpr double kWidth = 960;
constexpr double kLeft = 150;  // plot areas start here: room for axis labels and symbol names
constexpr double kRight = kWidth - 116;  // and room for the "1 in N" scale

// Formats a coordinate or size to a tenth of a unit. The C locale must use a decimal point,
// because SVG reads a comma as a separator between numbers.
std::string N(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", v);
    return text;
}

// Works one character at a time, so the & of an entity just written is not escaped again; the
// bytes of UTF-8 sequences pass through unchanged.
std::string Escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// A percentage for a label: two decimals, or two significant digits below 0.01 %.
std::string PercentLabel(double percent) {
    // 0.0123 gives 0.01 %, while 0.00123 would round to 0.00 and so takes the short form, 0.0012
    // %. Below 0.0001 that form turns to an exponent: 0.0000123 gives 1.2e-05 %.
    if (percent >= 0.01) return Fixed(percent, 2) + " %";
    char text[32];
    std::snprintf(text, sizeof text, "%.2g %%", percent);
    return text;
}

// "1 in N" spins.
std::string OneIn(double fraction) {
    // Needs a fraction above zero; WinPanel skips empty bands before calling it. 0.25 gives 1 in
    // 4.0, and 0.0005 gives 1 in 2,000, since from 10 upwards the decimal is dropped.
    const double n = 1.0 / fraction;
    return "1 in " + (n < 10 ? Fixed(n, 1) : Grouped(n));
}

// An append-only buffer of SVG elements. Text and tooltips are escaped here, but colours, anchors,
// weights and class names go in as they are, so they must be plain constants.
struct Svg {
    std::string s;

    // y is the baseline of the text, not its middle; callers that centre a label on a line or bar
    // add 5 to y.
    void Text(double x, double y, const std::string& text, double size, const char* fill,
              const char* anchor = "start", const char* weight = "normal") {
        s += "<text x=\"" + N(x) + "\" y=\"" + N(y) + "\" font-size=\"" + N(size) + "\" fill=\"" +
             fill + "\" text-anchor=\"" + anchor + "\" font-weight=\"" + weight + "\">" +
             Escape(text) + "</text>\n";
    }
    void Line(double x1, double y1, double x2, double y2, const char* stroke, double width = 1) {
        s += "<line x1=\"" + N(x1) + "\" y1=\"" + N(y1) + "\" x2=\"" + N(x2) + "\" y2=\"" + N(y2) +
             "\" stroke=\"" + stroke + "\" stroke-width=\"" + N(width) + "\"/>\n";
    }
    void Panel(double y, double height) {
        s += "<rect x=\"24\" y=\"" + N(y) + "\" width=\"" + N(kWidth - 48) + "\" height=\"" +
             N(height) + "\" rx=\"14\" fill=\"" + kPanel + "\" stroke=\"" + kGrid +
             "\" stroke-width=\"2\"/>\n";
    }
    // A bar; tooltip is the figure as the par sheet prints it.
    void Bar(const char* kind, double x, double y, double w, double h, const std::string& tooltip) {
        s += "<rect class=\"" + std::string(kind) + "\" x=\"" + N(x) + "\" y=\"" + N(y) +
             "\" width=\"" + N(w) + "\" height=\"" + N(h) + "\" rx=\"3\" fill=\"" + kGold +
             "\"><title>" + Escape(tooltip) + "</title></rect>\n";
    }
};

std::string MachineName(const std::string& machine) {
    std::filesystem::path path(machine);
    return path.extension() == ".json" ? path.stem().string() : path.filename().string();
}

// The distribution of one spin's win over the par sheet's bands, share of spins on a log scale.
double WinPanel(Svg& svg, const ParSheet& p, const MachineTables& t, double top) {
    // One key per band, in the order of Figures::bands. Taking share, label and text from Figure
    // keeps each tooltip in step with the par sheet; a key that FigureList lacks makes Figure
    // throw.
    static const char* const kKeys[kWinBands] = {"win0",       "winUpTo1x",    "win1xTo5x",
                                                 "win5xTo20x", "win20xTo100x", "winAbove100x"};
    const Figures& f = p.figures;
    const double height = 400;
    svg.Panel(top, height);
    svg.Text(48, top + 34, "Win of one spin", 20, kCream, "start", "bold");
    svg.Text(48, top + 56, "share of spins by win, in multiples of the total bet (log scale)", 14,
             kLilac);

    const double plotTop = top + 100, plotBottom = top + height - 70;
    double least = 100;  // smallest share drawn, in percent
    for (double b : f.bands)
        if (b > 0) least = std::min(least, 100.0 * b);
    // Decades from below the smallest share (a quarter decade under it at least) up to 100 %.
    const int lowest = std::min(0, static_cast<int>(std::floor(std::log10(least) - 0.25)));
    // Maps a percentage to a y on the log scale: 100 % lands on plotTop and 10^lowest on
    // plotBottom. With a smallest share of 0.02 %, log10 is about -1.70, less 0.25 is -1.95, so
    // lowest is -2 and four decades share the 230 units, 57.5 each; 1 % then sits halfway. As
    // lowest is at most 0, the divisor is at least 2.
    auto y = [&](double percent) {
        return plotBottom - (std::log10(percent) - lowest) / (2 - lowest) * (plotBottom - plotTop);
    };
    for (int d = lowest; d <= 2; ++d) {
        const double percent = std::pow(10.0, d);
        const double at = y(percent);
        svg.Line(kLeft, at, kRight, at, kGrid);
        std::string label =
            d >= -4 ? Fixed(percent, std::max(0, -d)) + " %" : "1e" + std::to_string(d) + " %";
        svg.s += "<g class=\"tick\">";
        svg.Text(kLeft - 10, at + 5, label, 13, kLilac, "end");
        svg.s += "</g>\n";
        svg.Text(kRight + 8, at + 5, d == 2 ? "every spin" : OneIn(percent / 100), 11, kAxis);
    }
    svg.Line(kLeft, plotBottom, kRight, plotBottom, kAxis, 2);

    const double slot = (kRight - kLeft) / kWinBands, barWidth = slot * 0.56;
    for (int b = 0; b < kWinBands; ++b) {
        const FigureInfo& info = Figure(kKeys[b]);
        const double share = info.read(f);
        const double cx = kLeft + slot * (b + 0.5);
        svg.Text(cx, plotBottom + 22, b == 0 ? "no win" : kWinBandNames[b], 14, kCream, "middle");
        // An empty band has no logarithm and no odds, so it must be left before y and OneIn are
        // called.
        if (share <= 0) {
            svg.Text(cx, plotBottom - 8, "none", 13, kAxis, "middle");
            continue;
        }
        const double barTop = y(100.0 * share);
        svg.Bar("band", cx - barWidth / 2, barTop, barWidth, plotBottom - barTop,
                std::string(info.label) + ": " + info.text(share));
        // The no-win band shows its percentage alone, 8 units above the bar; the others lift it to
        // 24 to fit the odds in between.
        const bool twoLines = b > 0;
        svg.Text(cx, barTop - (twoLines ? 24 : 8), PercentLabel(100.0 * share), 15, kCream,
                 "middle", "bold");
        if (twoLines) svg.Text(cx, barTop - 8, OneIn(share), 12, kLilac, "middle");
    }
    svg.Text((kLeft + kRight) / 2, plotBottom + 50,
             "win in multiples of the total bet (" + std::to_string(t.TotalBet()) +
                 " coins); the largest is " +
                 Fixed(f.maxWin / static_cast<double>(std::max<int64_t>(1, t.TotalBet())), 2) + "x",
             13, kLilac, "middle");
    return top + height;
}

// A round step for about five ticks up to most.
double TickStep(double most) {
    // Needs most above zero for the logarithm. For most = 12, raw is 2.4 and decade 1, so 2.5 is
    // the first multiple that reaches it; for most = 37, raw is 7.4, past all four multiples, and
    // the step is 10.
    const double raw = most / 5, decade = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 2.5, 5.0})
        if (m * decade >= raw) return m * decade;
    return 10 * decade;
}

// Each symbol's part of the line return, in percent of the total bet.
double SymbolPanel(Svg& svg, const ParSheet& p, const MachineTables& t, double top) {
    const std::vector<SymbolReturn> symbols = SymbolReturns(p, t);
    const double row = 30, rowsTop = top + 84;
    const double plotBottom =
        rowsTop + row * static_cast<double>(std::max<size_t>(1, symbols.size()));
    const double height = plotBottom - top + 66;
    svg.Panel(top, height);
    svg.Text(48, top + 34, "Return by symbol", 20, kCream, "start", "bold");
    svg.Text(48, top + 56,
             "line wins each symbol leads, in % of the total bet, and its share of all line wins",
             14, kLilac);
    // Must return here: front() on an empty vector is undefined, and TickStep needs a value above
    // zero.
    if (symbols.empty()) {
        svg.Text(kLeft, rowsTop + 20, "no symbol pays", 14, kLilac);
        return top + height;
    }
    const double most = symbols.front().returnPercent, step = TickStep(most);
    // Rounds the axis end up to a whole number of steps: 12 at a step of 2.5 is 4.8 steps, so the
    // axis ends at 12.5. The small subtraction stops rounding noise just above a whole number from
    // adding an empty step.
    const double scaleMax = std::ceil(most / step - 1e-9) * step;
    // Names right-aligned before the bars (about 8 px a character at this size).
    size_t longest = 0;
    for (const SymbolReturn& s : symbols) longest = std::max(longest, s.name.size());
    const double left = std::max(kLeft, 60 + 8.0 * static_cast<double>(longest));
    const double barRight = kRight - 90;  // room for the value after the longest bar
    auto x = [&](double percent) { return left + percent / scaleMax * (barRight - left); };
    const int decimals = step < 1 ? 2 : step != std::floor(step) ? 1 : 0;
    // Multiplying a whole k avoids the drift of adding up steps, and the slack keeps the last tick
    // when k * step lands a hair above scaleMax.
    for (int k = 0; k * step <= scaleMax + 1e-9; ++k) {
        const double at = x(k * step);
        svg.Line(at, rowsTop - 6, at, plotBottom, k == 0 ? kAxis : kGrid, k == 0 ? 2 : 1);
        svg.Text(at, plotBottom + 20, Fixed(k * step, decimals) + " %", 13, kLilac, "middle");
    }
    for (size_t i = 0; i < symbols.size(); ++i) {
        const SymbolReturn& s = symbols[i];
        const double cy = rowsTop + row * (static_cast<double>(i) + 0.5);
        const double share =
            p.line.payPercent > 0 ? 100.0 * s.returnPercent / p.line.payPercent : 0;
        svg.Text(left - 12, cy + 5, s.name, 15, kCream, "end");
        svg.Bar("symbol", left, cy - 10, x(s.returnPercent) - left, 20,
                s.name + ": " + Fixed(s.returnPercent, 4) + " % of the total bet, " +
                    Fixed(share, 4) + " % of the line return");
        svg.Text(x(s.returnPercent) + 8, cy + 5,
                 PercentLabel(s.returnPercent) + "  (" + Fixed(share, 1) + " %)", 14, kCream);
    }
    svg.Text((left + barRight) / 2, plotBottom + 44, "return in % of the total bet", 13, kLilac,
             "middle");
    return top + height;
}

}  // namespace

std::string ParSheetSvg(const ParSheet& p, const MachineTables& t, const std::string& machine) {
    const Figures& f = p.figures;
    Svg body;
    body.Text(40, 52,
              MachineName(machine) + "  ·  return to player " +
                  (f.freeSpinsEnd
                       ? Fixed(f.totalReturn, 2) + " % (coins " + Fixed(f.coinReturn, 2) + " %)"
                       : "unbounded"),
              28, kTitle, "start", "bold");
    const std::string spins =
        p.enumerated
            ? "exact over all " + Grouped(static_cast<double>(p.cycle.spins)) + " stop combinations"
            : "simulated over " + Grouped(static_cast<double>(p.simulation.total.spins)) + " spins";
    body.Text(40, 80,
              SpinText(t) + "; hit frequency " + Fixed(100.0 * f.hitFrequency, 2) +
                  " %, standard deviation " + Fixed(f.standardDeviation, 2) + "x bet; " + spins,
              14, kLilac);
    double y = WinPanel(body, p, t, 104);
    y = SymbolPanel(body, p, t, y + 20);
    const std::string rest =
        f.freeSpinsEnd ? "free spins raise every symbol alike to " + Fixed(f.coinReturn, 2) +
                             " % (coins), level-up rewards bring the total to " +
                             Fixed(f.totalReturn, 2) + " %"
                       : "free spins never end on average";
    body.Text(40, y + 30,
              "Line wins return " + Fixed(f.lineReturn, 2) + " % of the total bet; " + rest + ".",
              13, kLilac);
    const double height = y + 52;

    // The header needs the height, which depends on the number of symbols, so it is written after
    // the body has been drawn.
    std::string svg =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
        N(kWidth) + "\" height=\"" + N(height) + "\" viewBox=\"0 0 " + N(kWidth) + " " + N(height) +
        "\" font-family=\"" + kFont + "\">\n";
    svg += "<title>" + Escape(MachineName(machine)) + " par sheet</title>\n";
    // The ids must match the references: gold is what kGold names for the bars, and back fills the
    // page below.
    svg +=
        "<defs>\n"
        "<linearGradient id=\"back\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">"
        "<stop offset=\"0\" stop-color=\"#2a0660\"/><stop offset=\"1\" stop-color=\"#12042a\"/>"
        "</linearGradient>\n"
        "<linearGradient id=\"gold\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">"
        "<stop offset=\"0\" stop-color=\"#ffe070\"/><stop offset=\"0.5\" "
        "stop-color=\"#ffc21a\"/><stop offset=\"1\" stop-color=\"#c07a00\"/>"
        "</linearGradient>\n"
        "</defs>\n";
    svg += "<rect width=\"100%\" height=\"100%\" fill=\"url(#back)\"/>\n";
    svg += body.s;
    svg += "</svg>\n";
    return svg;
}

}  // namespace report
