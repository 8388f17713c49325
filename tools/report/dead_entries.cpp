/*
 * Judges each pay-table entry by trying the symbol tuples it matches against the machine's full
 * table and noting which entry Sorvo::BestEntry picks. One tuple paid by the entry itself clears
 * it. An entry is reported when a reel lacks a symbol it asks for, or when other entries take its
 * tuples; one with too many tuples is passed over.
 */
#include "tools/report/dead_entries.h"

#include <algorithm>
#include <map>
#include <set>

namespace report {

namespace {

constexpr size_t kMaxTuples = 1 << 18;  // symbol tuples tried per entry

// Spells an entry for the report: a negative cell becomes "any", and an id beyond the names is
// written as its number.
std::string Pattern(const Sorvo::PayLine& e, const std::vector<std::string>& names) {
    std::string s;
    for (int c : e.line)
        s += (s.empty() ? "" : " ") + (c < 0 ? std::string("any")
                                       : static_cast<size_t>(c) < names.size()
                                           ? names[static_cast<size_t>(c)]
                                           : std::to_string(c));
    return s;
}

// Compares by content because BestEntry answers from the full table, not from the file's entries.
// Two identical entries therefore count as one, and neither is reported for losing to the other.
bool Same(const Sorvo::PayLine& a, const Sorvo::PayLine& b) {
    return a.line == b.line && a.pay == b.pay && a.freeSpins == b.freeSpins;
}

}  // namespace

std::vector<DeadEntry> DeadEntries(const Sorvo::MachineModel& m,
                                   const std::vector<Sorvo::PayLine>& payTable,
                                   const std::vector<std::string>& names) {
    std::vector<DeadEntry> dead;
    if (m.features.ways || m.lineRows.empty()) return dead;
    // What each reel can show in any row.
    std::vector<std::vector<int>> shown;
    // The set drops repeats and sorts, which the binary search below needs, and keeps the tuple
    // count to distinct symbols.
    for (const auto& strip : m.strips) {
        std::set<int> ids(strip.begin(), strip.end());
        shown.emplace_back(ids.begin(), ids.end());
    }
    auto name = [&](size_t i) {
        return "payTable[" + std::to_string(i) + "] " + Pattern(payTable[i], names);
    };
    for (size_t i = 0; i < payTable.size(); ++i) {
        const Sorvo::PayLine& e = payTable[i];
        // Entries that award nothing are not judged, and a length other than the reel count would
        // break the indexing by reel below.
        if ((e.pay <= 0 && e.freeSpins <= 0) || e.line.size() != m.Reels()) continue;
        // The tuples it matches: its cells, and on "any" cells whatever the reel shows.
        std::vector<std::vector<int>> choices;
        std::string missing;
        size_t tuples = 1;
        for (size_t r = 0; r < e.line.size(); ++r) {
            if (e.line[r] >= 0) {
                if (missing.empty() &&
                    !std::binary_search(shown[r].begin(), shown[r].end(), e.line[r]))
                    missing = "reel " + std::to_string(r + 1) + " never shows " +
                              Pattern(Sorvo::PayLine({e.line[r]}, 0), names);
                choices.push_back({e.line[r]});
            } else {
                choices.push_back(shown[r]);
                // Capped at every reel so the product cannot overflow: four "any" cells on reels
                // of 30 symbols would make 810000, which is held at 262145 and so skipped below.
                tuples = std::min(kMaxTuples + 1, tuples * shown[r].size());
            }
        }
        if (!missing.empty()) {
            dead.push_back({i, name(i) + " is never paid: " + missing});
            continue;
        }
        if (tuples > kMaxTuples) continue;  // too many to try; it is left unjudged
        std::vector<size_t> at(choices.size(), 0);
        std::vector<int> tuple(choices.size());
        bool paid = false;
        std::map<const Sorvo::PayLine*, size_t> instead;
        for (bool more = true; more && !paid;) {
            for (size_t r = 0; r < choices.size(); ++r) tuple[r] = choices[r][at[r]];
            const Sorvo::PayLine* best = Sorvo::BestEntry(m.payTableFull, tuple);
            if (best && Same(*best, e))
                paid = true;
            else if (best)
                ++instead[best];
            more = false;
            // Counts like an odometer with the first reel fastest: a reel that runs out returns to
            // 0 and carries to the next. When the last one wraps too, more stays false and the
            // loop ends.
            for (size_t r = 0; r < at.size() && !more; ++r) {
                if (++at[r] < choices[r].size())
                    more = true;
                else
                    at[r] = 0;
            }
        }
        // With nothing in instead, no entry paid any of the tuples, so there is none to name.
        if (paid || instead.empty()) continue;
        // Several entries may share the tuples; the one that takes the most is named.
        const auto most = std::max_element(instead.begin(), instead.end(),
                                           [](auto& a, auto& b) { return a.second < b.second; });
        std::string by = Pattern(*most->first, names);
        // Names the winner by its place in the file's table when it is there; otherwise the bare
        // pattern stays.
        for (size_t j = 0; j < payTable.size(); ++j)
            if (Same(payTable[j], *most->first)) by = name(j);
        dead.push_back({i, name(i) + " is never paid: " + by + " (pay " +
                               std::to_string(most->first->pay) + ", free spins " +
                               std::to_string(most->first->freeSpins) + ") pays instead"});
    }
    return dead;
}

}  // namespace report
