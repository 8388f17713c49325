#pragma once
// The designers' par sheet of a machine, for a spin with every line selected at a line bet of 1
// (a ways machine: a bet of 1): returns (line wins, scatter, scatter pays, free spins, the
// free-spin round, level-up rewards), frequencies, the round's trigger rate, length and value, the
// maximum win, the distribution of one spin's win, its standard deviation and volatility index,
// and the entries (or, with features, the symbols) that return the most. On a machine without
// features line figures are exact from the symbol tuples and the figures of a whole spin exact
// from every stop combination when the cycle has at most maxCycle of them; a machine with features
// is evaluated by the game's evaluation over every combination while maxEvaluations allow. Larger
// machines are simulated. game/core/par_sheet.md names every figure and how it is computed.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "tools/report/exact_maths.h"
#include "tools/report/machine_tables.h"
#include "tools/report/monte_carlo.h"
#include "tools/report/report_table.h"
#include "tools/report/spin_tally.h"

namespace report {

struct ParSheetOptions {
    unsigned threads = 0;                   // 0 = every core
    uint64_t maxCycle = uint64_t{1} << 32;  // larger cycles are simulated
    uint64_t simulatedSpins = 100'000'000;  // when simulated
    // A machine with features: combinations times lines (1 on a ways machine) evaluated at most,
    // enumerating or simulating.
    uint64_t maxEvaluations = uint64_t{1} << 27;
    uint64_t seed = 1;
};

// Whether the par sheet enumerates the machine's cycle, and how many spins it simulates if not.
bool Enumerates(const MachineTables& t, const ParSheetOptions& options);
uint64_t SimulatedSpins(const MachineTables& t, const ParSheetOptions& options);

struct ParSheet {
    LineMaths line;
    bool enumerated = false;  // the spin figures come from the whole cycle
    Tally cycle;              // when enumerated
    SimRun simulation;        // when not
    Figures figures;
    double lineSeconds = 0, spinSeconds = 0;
};

ParSheet MakeParSheet(const MachineTables& t, const ParSheetOptions& options);

// The scatter rule's row, after the line wins in every listing: it pays no coins by itself.
inline constexpr const char* kScatterReturnLabel = "return to player: scatter";
inline constexpr const char* kScatterReturnRule =
    "rule: a scatter win pays no coins; it grants a full level";

// One named figure of Figures: its key (JSON), its label, and how it is read and written.
// Symbol tuples, level chain, whole spins, the round's chain.
enum class FigureSource { Lines, Progress, Spin, Round };
struct FigureInfo {
    FigureSource source;
    const char* key;
    const char* label;
    double (*read)(const Figures&);
    std::string (*text)(double);                      // value with its unit
    const char* unit;                                 // of the raw value (JSON)
    bool (*applies)(const MachineTables&) = nullptr;  // a feature's figure: nullptr, every machine
    const char* featureLabel = nullptr;  // the label on a machine with features, when another
    const char* roundLabel = nullptr;    // the label on a machine with a free-spin round, when
                                         // another
};
const std::vector<FigureInfo>& FigureList();
// The figures a machine has, and the label of one there.
bool Applies(const FigureInfo& info, const MachineTables& t);
const char* Label(const FigureInfo& info, const MachineTables& t);
// "every line selected (20), line bet 1" or "ways to win, bet 1".
std::string SpinText(const MachineTables& t);

// Tables of the par sheet: figures with their method, the win distribution, the top entries.
Grid FiguresGrid(const ParSheet& p, const MachineTables& t);
Grid TopEntriesGrid(const ParSheet& p, const MachineTables& t, size_t count = 10);
Grid SymbolReturnsGrid(const ParSheet& p, const MachineTables& t);
nlohmann::json ParSheetJson(const ParSheet& p, const MachineTables& t);

// One symbol's part of the line return: the entries whose first symbol cell holds it (wild
// variants keep the designed symbol there), in percent of the total bet; with features, the wins
// the evaluation led with it.
struct SymbolReturn {
    int symbol = 0;
    std::string name;
    double returnPercent = 0;
};
// Symbols that return anything, largest first (symbol order on ties); they sum to the line return.
std::vector<SymbolReturn> SymbolReturns(const ParSheet& p, const MachineTables& t);

// The entry of FigureList with this key.
const FigureInfo& Figure(const std::string& key);

std::string Fixed(double v, int decimals);
// A whole number with its digits grouped in threes: 30,965,760.
std::string Grouped(double v);

}  // namespace report
