/*
 * Works out a machine's par sheet and turns it into tables and JSON. MakeParSheet fills a ParSheet
 * by one of two routes: going through every stop combination, or simulating spins when that would
 * exceed the limits. FigureList is the one table of figures, with a reader and a formatter for
 * each; the figures grid and the JSON both walk it, so they agree on which figures apply and how
 * they were found. The writers need the ParSheet together with the MachineTables it was made from,
 * because entry and symbol indices refer to those tables.
 */
#include "tools/report/par_sheet.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <stdexcept>

#include "tools/report/level_progress.h"
#include "tools/report/round_chain.h"

namespace report {

std::string Fixed(double v, int decimals) {
    if (std::isinf(v)) return "unbounded";
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    return text;
}

std::string Grouped(double v) {
    const std::string digits = Fixed(v, 0);
    const size_t sign = !digits.empty() && digits[0] == '-';
    std::string grouped = digits.substr(0, sign);
    for (size_t i = sign; i < digits.size(); ++i) {
        // A comma goes in wherever the digits still to come are a multiple of three: 30965760 has
        // 8 digits, so commas fall with 6 and 3 left, giving 30,965,760. Skipping the first digit
        // keeps 123 from becoming ,123.
        if (i > sign && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

std::string Percent(double v) {
    return Fixed(v, 4) + " %";
}
// For figures held as fractions of 1: 0.25 gives 25.0000 %, whereas Percent expects a value
// already in percent. Pairing a figure in FigureList with the wrong one of the two puts it out by
// a factor of 100.
std::string FractionPercent(double v) {
    return Fixed(100.0 * v, 4) + " %";
}
std::string Spins(double v) {
    return Fixed(v, 6) + " spins";
}
std::string Coins(double v) {
    return Fixed(v, 0) + " coins";
}
std::string Bets(double v) {
    return Fixed(v, 4) + " x bet";
}
// Takes the spins per win, not a fraction: 4 gives 1 in 4.000. Zero reads as never.
std::string OneIn(double v) {
    return v > 0 ? "1 in " + Fixed(v, 3) : "never";
}

}  // namespace

namespace {

bool HasScatterPays(const MachineTables& t) {
    return !t.Model().features.scatterPays.empty();
}
bool HasRound(const MachineTables& t) {
    return t.Model().features.freeSpinRound.On();
}

}  // namespace

// Built on the first call and kept for the life of the program, so references handed out by Figure
// stay valid. The keys are also matched as text, by WinPanel for the bands and by FiguresGrid for
// its special rows, so a renamed key must be changed there too.
const std::vector<FigureInfo>& FigureList() {
    using S = FigureSource;
    const char* const bet = "percent of the total bet";
    // The readers capture nothing, which lets them convert to function pointers. The formatter
    // must match how the figure is stored: returns are held in percent and use Percent,
    // frequencies are fractions and use FractionPercent. The source decides the method text and
    // whether a simulated interval is given.
    static const std::vector<FigureInfo> list = {
        {S::Lines, "lineReturn", "return to player: line wins",
         [](const Figures& f) { return f.lineReturn; }, Percent, bet},
        {S::Spin, "scatterPayReturn", "return to player: scatter pays",
         [](const Figures& f) { return f.scatterPayReturn; }, Percent, bet, HasScatterPays},
        {S::Progress, "levelUpReturn", "return to player: level-up rewards",
         [](const Figures& f) { return f.levelUpReturn; }, Percent, bet},
        {S::Lines, "freeSpinsPerSpin", "free spins won per spin",
         [](const Figures& f) { return f.freeSpinsPerSpin; }, Spins, "spins"},
        {S::Progress, "freeSpinReturn", "return to player: free spins",
         [](const Figures& f) { return f.freeSpinReturn; }, Percent, bet},
        {S::Progress, "freeSpinCoinReturn", "return to player: free spins, their coins",
         [](const Figures& f) { return f.freeSpinCoinReturn; }, Percent, bet},
        {S::Progress, "freeSpinLevelUpReturn", "return to player: free spins, their level-ups",
         [](const Figures& f) { return f.freeSpinLevelUpReturn; }, Percent, bet},
        {S::Spin, "roundTriggerRate", "free-spin round: trigger rate",
         [](const Figures& f) { return f.roundTriggerRate; }, FractionPercent,
         "fraction of spins outside a round", HasRound},
        {S::Round, "roundLength", "free-spin round: average length",
         [](const Figures& f) { return f.roundLength; }, Spins, "spins", HasRound},
        {S::Round, "roundValue", "free-spin round: average value",
         [](const Figures& f) { return f.roundValue; }, Bets, "total bets", HasRound},
        {S::Round, "roundReturn", "return to player: free-spin round",
         [](const Figures& f) { return f.roundReturn; }, Percent, bet, HasRound},
        {S::Lines, "coinReturn", "return to player: coins (line wins with their free spins)",
         [](const Figures& f) { return f.coinReturn; }, Percent, bet, nullptr,
         "return to player: coins (wins with their free spins and rounds)"},
        {S::Progress, "totalReturn", "return to player: total (coins and level-up rewards)",
         [](const Figures& f) { return f.totalReturn; }, Percent, bet},
        {S::Spin, "hitFrequency", "hit frequency (any win)",
         [](const Figures& f) { return f.hitFrequency; }, FractionPercent, "fraction of spins"},
        {S::Spin, "hitOdds", "hit odds (any win)", [](const Figures& f) { return f.hitOdds; },
         OneIn, "spins per win"},
        {S::Spin, "coinHitFrequency", "hit frequency (a coin win)",
         [](const Figures& f) { return f.coinHitFrequency; }, FractionPercent, "fraction of spins"},
        {S::Spin, "coinHitOdds", "hit odds (a coin win)",
         [](const Figures& f) { return f.coinHitOdds; }, OneIn, "spins per coin win"},
        {S::Spin, "scatterFrequency", "scatter frequency",
         [](const Figures& f) { return f.scatterFrequency; }, FractionPercent, "fraction of spins"},
        {S::Spin, "freeSpinFrequency", "free-spin frequency",
         [](const Figures& f) { return f.freeSpinFrequency; }, FractionPercent,
         "fraction of spins"},
        {S::Spin, "maxWin", "maximum win of one spin", [](const Figures& f) { return f.maxWin; },
         Coins, "coins"},
        {S::Spin, "win0", "win of one spin: 0", [](const Figures& f) { return f.bands[0]; },
         FractionPercent, "fraction of spins"},
        {S::Spin, "winUpTo1x", "win of one spin: up to 1x bet",
         [](const Figures& f) { return f.bands[1]; }, FractionPercent, "fraction of spins"},
        {S::Spin, "win1xTo5x", "win of one spin: 1x to 5x bet",
         [](const Figures& f) { return f.bands[2]; }, FractionPercent, "fraction of spins"},
        {S::Spin, "win5xTo20x", "win of one spin: 5x to 20x bet",
         [](const Figures& f) { return f.bands[3]; }, FractionPercent, "fraction of spins"},
        {S::Spin, "win20xTo100x", "win of one spin: 20x to 100x bet",
         [](const Figures& f) { return f.bands[4]; }, FractionPercent, "fraction of spins"},
        {S::Spin, "winAbove100x", "win of one spin: above 100x bet",
         [](const Figures& f) { return f.bands[5]; }, FractionPercent, "fraction of spins"},
        {S::Spin, "standardDeviation", "standard deviation of one spin's win",
         [](const Figures& f) { return f.standardDeviation; }, Bets, "total bets"},
        {S::Spin, "volatility90", "volatility index at 90 %",
         [](const Figures& f) { return f.volatility90; }, Bets, "total bets"},
        {S::Spin, "volatility95", "volatility index at 95 %",
         [](const Figures& f) { return f.volatility95; }, Bets, "total bets"},
        {S::Round, "paidGameDeviation",
         "standard deviation of a paid game's win (with its free spins)",
         [](const Figures& f) { return f.paidGameDeviation; }, Bets, "total bets", nullptr, nullptr,
         "standard deviation of a paid game's win (with its round and free spins)"},
        {S::Round, "paidGameVolatility90", "volatility index of a paid game at 90 %",
         [](const Figures& f) { return f.paidGameVolatility90; }, Bets, "total bets"},
        {S::Round, "paidGameVolatility95", "volatility index of a paid game at 95 %",
         [](const Figures& f) { return f.paidGameVolatility95; }, Bets, "total bets"},
    };
    return list;
}

bool Applies(const FigureInfo& info, const MachineTables& t) {
    return !info.applies || info.applies(t);
}

// The round's label comes first, then the one for features, then the plain one. With features but
// no round, paidGameDeviation has only a roundLabel to offer and so keeps its plain label, while
// coinReturn takes its featureLabel.
const char* Label(const FigureInfo& info, const MachineTables& t) {
    if (HasRound(t) && info.roundLabel) return info.roundLabel;
    return t.Evaluated() && info.featureLabel ? info.featureLabel : info.label;
}

std::string SpinText(const MachineTables& t) {
    return t.Ways() ? "ways to win, bet 1"
                    : "every line selected (" + std::to_string(t.Lines()) + "), line bet 1";
}

// Without features the size of the cycle alone decides. With features each combination counts once
// per line, or once on a ways machine: the default 2^27 evaluations at 20 lines allow 6,710,886
// combinations. Dividing the budget, instead of multiplying the cycle by the lines, cannot
// overflow, and the lower bound of 1 avoids dividing by zero.
bool Enumerates(const MachineTables& t, const ParSheetOptions& options) {
    const uint64_t cycle = t.CycleSize();
    if (!t.Evaluated()) return cycle <= options.maxCycle;
    const uint64_t perSpin = std::max<uint64_t>(1, t.Ways() ? 1 : t.Lines());
    return cycle <= options.maxEvaluations / perSpin;
}

// Applies the same budget as Enumerates: with the default options 20 lines get 6,710,886 spins,
// while a ways machine gets the full 100,000,000, as 2^27 is above that.
uint64_t SimulatedSpins(const MachineTables& t, const ParSheetOptions& options) {
    if (!t.Evaluated()) return options.simulatedSpins;
    const uint64_t perSpin = std::max<uint64_t>(1, t.Ways() ? 1 : t.Lines());
    return std::min(options.simulatedSpins, options.maxEvaluations / perSpin);
}

// Without features the exact line maths replaces the line return and free spins found by the spin
// route; with features the copying goes the other way, from the figures into p.line. Either way
// later readers find payPercent set.
ParSheet MakeParSheet(const MachineTables& t, const ParSheetOptions& options) {
    ParSheet p;
    auto start = Clock::now();
    // With features the tuples are not worked out, so entryProbability keeps its default and
    // TopEntries returns no entries.
    if (!t.Evaluated()) p.line = ExactLineMaths(t);
    p.lineSeconds = Seconds(start);

    start = Clock::now();
    const Sorvo::FreeSpinRound& round = t.Model().features.freeSpinRound;
    // Decides which of cycle and simulation is filled; the other keeps its defaults, so readers
    // must test enumerated before using either.
    p.enumerated = Enumerates(t, options);
    if (p.enumerated) {
        p.cycle = EnumerateCycle(t, options.threads);
        // A set of combinations has no order of play, so the level-ups per spin are worked out
        // from the shares of the outcomes; the simulation below has counted them instead.
        p.figures =
            FiguresOf(p.cycle, LevelUpsPerSpin(OutcomeFractions(p.cycle)), t.levelUpReward, round);
    } else {
        p.simulation = Simulate(t, SimulatedSpins(t, options), options.threads, options.seed);
        const Tally& s = p.simulation.total;
        p.figures = FiguresOf(s, static_cast<double>(s.levelUps) / static_cast<double>(s.spins),
                              t.levelUpReward, round);
    }
    p.spinSeconds = Seconds(start);
    if (t.Evaluated()) {
        // The evaluation's own figures; the lines' share of them for the symbols' returns.
        p.line.payPercent = p.figures.lineReturn;
        p.line.freeSpinsPerLine =
            t.Lines() > 0 ? p.figures.freeSpinsPerSpin / static_cast<double>(t.Lines()) : 0.0;
        return p;
    }
    // Line figures from the tuples: exact whichever way the spin figures were found.
    p.figures.lineReturn = p.line.payPercent;
    // Free spins add up over the lines, so the value per line is multiplied: 0.0025 on 20 lines
    // gives 0.05 a spin. The percentage above is not, as wins and stake grow together with the
    // number of lines.
    p.figures.freeSpinsPerSpin = p.line.freeSpinsPerLine * static_cast<double>(t.Lines());
    // Must follow the two assignments, so that the returns are derived from the exact line values.
    DeriveReturns(p.figures);
    return p;
}

namespace {

// Line figures of a machine without features return first, as they are exact even when the spins
// were simulated. Round figures mention the round only if the machine has one: paidGameDeviation
// also exists without a round and then gets the plain text.
std::string Method(const ParSheet& p, const MachineTables& t, FigureSource source) {
    if (source == FigureSource::Lines && !t.Evaluated())
        return "exact: every symbol tuple of a line";
    std::string spins = p.enumerated
                            ? "exact: all " + std::to_string(p.cycle.spins) + " stop combinations"
                            : "simulated: " + std::to_string(p.simulation.total.spins) + " spins";
    if (t.Evaluated()) spins += " through the evaluation";
    if (source == FigureSource::Round && HasRound(t))
        return p.enumerated ? spins + ", spins left in the round as a Markov chain"
                            : spins + ", rounds played out";
    if (source == FigureSource::Progress)
        return p.enumerated ? spins + ", stationary level progress" : spins;
    return spins;
}

}  // namespace

Grid FiguresGrid(const ParSheet& p, const MachineTables& t) {
    Grid g{{"figure", "value", "method"}};
    for (const FigureInfo& info : FigureList()) {
        if (!Applies(info, t)) continue;
        std::string value = info.text(info.read(p.figures));
        // rfind with position 0 tests for a prefix. Prefix and Return together pick
        // freeSpinReturn, freeSpinCoinReturn and freeSpinLevelUpReturn, and leave out
        // freeSpinsPerSpin and freeSpinFrequency, which keep their own values.
        if (std::string(info.key).rfind("freeSpin", 0) == 0 &&
            std::string(info.key).find("Return") != std::string::npos && !p.figures.freeSpinsEnd)
            value = "unbounded: free spins never end on average";
        if (std::string(info.key) == "maxWin")
            value +=
                " (" + Fixed(p.figures.maxWin / static_cast<double>(t.TotalBet()), 2) + " x bet)";
        std::string method = Method(p, t, info.source);
        // An interval belongs only to values that came from random spins, so exact line figures
        // have none even on a simulated machine. Passing info.read makes the estimate use the same
        // reader as the value.
        if (!p.enumerated && (info.source != FigureSource::Lines || t.Evaluated())) {
            Estimate e = EstimateOf(p.simulation, t.levelUpReward, info.read);
            method += ", 99 % interval " + info.text(e.low) + " .. " + info.text(e.high);
        }
        g.push_back({Label(info, t), value, method});
        // The scatter row is a fixed rule and not in FigureList, so it is slipped in after
        // lineReturn.
        if (std::string(info.key) == "lineReturn")
            g.push_back({kScatterReturnLabel, Percent(0), kScatterReturnRule});
    }
    return g;
}

namespace {

// Entries of the full pay table by what they return, most first (pay-table order on ties), without
// those that are never paid.
std::vector<size_t> TopEntries(const ParSheet& p, const MachineTables& t, size_t count) {
    if (p.line.entryProbability.size() != t.PayTableFull().size()) return {};  // evaluated
    const auto& table = t.PayTableFull();
    std::vector<size_t> order(table.size());
    std::iota(order.begin(), order.end(), 0);
    auto share = [&](size_t e) { return p.line.entryProbability[e] * table[e].pay; };
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return share(a) > share(b); });
    std::vector<size_t> top;
    // A share of 0 drops entries that cannot land and also those that pay no coins, even if they
    // give free spins.
    for (size_t e : order)
        if (top.size() < count && share(e) > 0) top.push_back(e);
    return top;
}

// Negative ids are cells where any symbol will do; ids past the names are written as numbers. With
// symbol 2 named Bell, {2, 2, -1} reads Bell Bell any.
std::string Pattern(const MachineTables& t, const std::vector<int>& line) {
    std::string cells;
    for (int id : line)
        cells += (cells.empty() ? "" : " ") + (id < 0 ? std::string("any")
                                               : id < static_cast<int>(t.symbolNames.size())
                                                   ? t.symbolNames[static_cast<size_t>(id)]
                                                   : std::to_string(id));
    return cells;
}

}  // namespace

Grid TopEntriesGrid(const ParSheet& p, const MachineTables& t, size_t count) {
    const auto& table = t.PayTableFull();
    Grid g{{"rank", "entry", "pattern", "pay", "free spins", "line probability", "return",
            "share of line return"}};
    const std::vector<size_t> top = TopEntries(p, t, count);
    for (size_t k = 0; k < top.size(); ++k) {
        const size_t e = top[k];
        // Percent of the line bet: a probability of 0.0005 at a pay of 40 returns 2 %, which is 4
        // % of a line return of 50 %.
        const double ret = 100.0 * p.line.entryProbability[e] * table[e].pay;
        g.push_back({std::to_string(k + 1), "Payline #" + std::to_string(e + 1),
                     Pattern(t, table[e].line), std::to_string(table[e].pay),
                     std::to_string(table[e].freeSpins), Fixed(p.line.entryProbability[e], 8),
                     Percent(ret),
                     Percent(p.line.payPercent > 0 ? 100.0 * ret / p.line.payPercent : 0.0)});
    }
    return g;
}

std::vector<SymbolReturn> SymbolReturns(const ParSheet& p, const MachineTables& t) {
    const auto& table = t.PayTableFull();
    std::vector<double> sums(static_cast<size_t>(std::max(t.SymbolCount(), 0)), 0.0);
    if (t.Evaluated()) {
        const Tally& spins = p.enumerated ? p.cycle : p.simulation.total;
        // Turns the coins of the whole run into percent: 5,000,000 coins in 1,000,000 spins is 5 a
        // spin, or 25 % of a total bet of 20. The loop stops at the shorter vector and does
        // nothing without spins.
        for (size_t s = 0; s < sums.size() && s < spins.symbolCoins.size() && spins.spins > 0; ++s)
            sums[s] = 100.0 * static_cast<double>(spins.symbolCoins[s]) /
                      static_cast<double>(spins.spins) / static_cast<double>(t.TotalBet());
    } else {
        for (size_t e = 0; e < table.size(); ++e) {
            // Leading any cells are stepped over to find the first fixed symbol, which gets the
            // credit for the whole entry.
            const auto lead = std::find_if(table[e].line.begin(), table[e].line.end(),
                                           [](int id) { return id >= 0; });
            // Entries made only of any cells, and ids beyond the symbol count, belong to no symbol
            // here and are left out.
            if (lead == table[e].line.end() || *lead >= static_cast<int>(sums.size())) continue;
            sums[static_cast<size_t>(*lead)] += 100.0 * p.line.entryProbability[e] * table[e].pay;
        }
    }
    std::vector<SymbolReturn> out;
    for (size_t s = 0; s < sums.size(); ++s)
        if (sums[s] > 0)
            out.push_back({static_cast<int>(s),
                           s < t.symbolNames.size() ? t.symbolNames[s] : std::to_string(s),
                           sums[s]});
    // SymbolPanel takes the first element as the largest, so this order is part of the result.
    std::stable_sort(out.begin(), out.end(), [](const SymbolReturn& a, const SymbolReturn& b) {
        return a.returnPercent > b.returnPercent;
    });
    return out;
}

Grid SymbolReturnsGrid(const ParSheet& p, const MachineTables& t) {
    Grid g{{"rank", "symbol", "return", "share of line return"}};
    const std::vector<SymbolReturn> symbols = SymbolReturns(p, t);
    for (size_t k = 0; k < symbols.size(); ++k)
        g.push_back(
            {std::to_string(k + 1), symbols[k].name, Percent(symbols[k].returnPercent),
             Percent(p.line.payPercent > 0 ? 100.0 * symbols[k].returnPercent / p.line.payPercent
                                           : 0.0)});
    return g;
}

// Throwing on an unknown key makes a misspelt one fail at once.
const FigureInfo& Figure(const std::string& key) {
    for (const FigureInfo& info : FigureList())
        if (key == info.key) return info;
    throw std::out_of_range("no par sheet figure " + key);
}

nlohmann::json ParSheetJson(const ParSheet& p, const MachineTables& t) {
    nlohmann::json j;
    j["lines"] = t.Lines();
    j["lineBet"] = 1;
    j["totalBet"] = t.TotalBet();
    if (t.Evaluated()) {
        const Sorvo::MachineFeatures& f = t.Model().features;
        j["ways"] = f.ways;
        j["evaluated"] = true;
        if (f.freeSpinRound.On())
            j["freeSpinRound"] = {{"scatters", f.freeSpinRound.scatters},
                                  {"spins", f.freeSpinRound.spins},
                                  {"multiplier", f.freeSpinRound.multiplier},
                                  {"cap", f.freeSpinRound.cap}};
    }
    j["cycle"] = t.CycleSize();
    j["enumerated"] = p.enumerated;
    j["freeSpinsEnd"] = p.figures.freeSpinsEnd;
    j["scatterReturn"] = 0;
    nlohmann::json figures = nlohmann::json::object();
    for (const FigureInfo& info : FigureList()) {
        if (!Applies(info, t)) continue;
        nlohmann::json f;
        const double v = info.read(p.figures);
        // JSON has no infinity, so an unbounded figure is written as null.
        f["value"] = std::isinf(v) ? nlohmann::json(nullptr) : nlohmann::json(v);
        f["unit"] = info.unit;
        f["method"] = Method(p, t, info.source);
        // The same condition as in FiguresGrid; the two must change together. The bounds are raw
        // numbers in the unit of the value.
        if (!p.enumerated && (info.source != FigureSource::Lines || t.Evaluated())) {
            Estimate e = EstimateOf(p.simulation, t.levelUpReward, info.read);
            f["low99"] = e.low;
            f["high99"] = e.high;
        }
        // nlohmann::json sorts object keys by default, so the order of FigureList is not kept
        // here.
        figures[info.key] = f;
    }
    j["figures"] = figures;
    // With features there are no entry probabilities, so the symbols carry this detail and
    // topEntries below stays an empty array.
    if (t.Evaluated()) {
        nlohmann::json symbols = nlohmann::json::array();
        for (const SymbolReturn& s : SymbolReturns(p, t))
            symbols.push_back({{"symbol", s.name}, {"returnPercent", s.returnPercent}});
        j["symbolReturns"] = symbols;
    }
    nlohmann::json top = nlohmann::json::array();
    for (size_t e : TopEntries(p, t, 10)) {
        top.push_back(
            {{"entry", e + 1},
             {"line", t.PayTableFull()[e].line},
             {"pattern", Pattern(t, t.PayTableFull()[e].line)},
             {"pay", t.PayTableFull()[e].pay},
             {"freeSpins", t.PayTableFull()[e].freeSpins},
             {"lineProbability", p.line.entryProbability[e]},
             {"returnPercent", 100.0 * p.line.entryProbability[e] * t.PayTableFull()[e].pay}});
    }
    j["topEntries"] = top;
    j["seconds"] = {{"lines", p.lineSeconds}, {"spins", p.spinSeconds}};
    return j;
}

}  // namespace report
