/*
 * Condenses a pay table into display rows and words their wins. PayTableRows gathers the runs of
 * each symbol into one row, gives each other pattern its own, then sorts the runs and finally the
 * rows. The two text functions each word one half of a row's win, coins or free spins, and leave
 * out runs that lack it.
 */
#include "game/screens/pay_table_rows.h"

#include <algorithm>

#include "game/core/pay_line.h"

namespace Sorvo {

namespace {

constexpr const char* kSeparator = " \xC2\xB7 ";  // a middle dot between runs

}  // namespace

// Works for both kinds of row: pay stays 0 on a row of runs, and a pattern row has no runs.
int PayTableRow::topPay() const {
    int top = pay;
    for (const RunWin& r : runs) top = std::max(top, r.pay);
    return top;
}

int PayTableRow::topFreeSpins() const {
    int top = freeSpins;
    for (const RunWin& r : runs) top = std::max(top, r.freeSpins);
    return top;
}

std::vector<PayTableRow> PayTableRows(const std::vector<PayLine>& payTable) {
    std::vector<PayTableRow> rows;
    for (const PayLine& entry : payTable) {
        if (entry.pay <= 0 && entry.freeSpins <= 0) continue;
        const int count = entry.RunLength();
        // A run length of 0 marks a pattern, which is never merged with another; otherwise line[0]
        // is taken as the run's symbol.
        if (count == 0) {
            PayTableRow row;
            row.pattern = entry.line;
            row.pay = entry.pay;
            row.freeSpins = entry.freeSpins;
            rows.push_back(std::move(row));
            continue;
        }
        const int symbol = entry.line[0];
        auto it = std::find_if(rows.begin(), rows.end(),
                               [&](const PayTableRow& r) { return r.symbol == symbol; });
        if (it == rows.end()) {
            rows.emplace_back();
            // emplace_back may move the rows, so the iterator is taken again.
            it = rows.end() - 1;
            it->symbol = symbol;
        }
        auto run = std::find_if(it->runs.begin(), it->runs.end(),
                                [&](const RunWin& r) { return r.count == count; });
        if (run == it->runs.end()) {
            // A repeated run keeps one entry. The winner replaces pay and free spins together, so
            // the row never mixes the two entries' values.
            it->runs.push_back({count, entry.pay, entry.freeSpins});
        } else if (WinReplaces(run->pay, run->freeSpins, entry.pay, entry.freeSpins)) {
            *run = {count, entry.pay, entry.freeSpins};
        }
    }
    for (PayTableRow& row : rows)
        std::sort(row.runs.begin(), row.runs.end(),
                  [](const RunWin& a, const RunWin& b) { return a.count < b.count; });
    // Tops of 800, 40 with 10 free spins, and 40 with none come out in that order. The stable sort
    // leaves full ties as the table had them.
    std::stable_sort(rows.begin(), rows.end(), [](const PayTableRow& a, const PayTableRow& b) {
        if (a.topPay() != b.topPay()) return a.topPay() > b.topPay();
        return a.topFreeSpins() > b.topFreeSpins();
    });
    return rows;
}

std::string PaysText(const PayTableRow& row) {
    if (row.isPattern()) return row.pay > 0 ? "pays " + std::to_string(row.pay) : "";
    std::string text;
    for (const RunWin& r : row.runs) {
        // With x4 giving only free spins, the text runs from x3 straight to x5; the separator goes
        // only between runs that are listed.
        if (r.pay <= 0) continue;
        if (!text.empty()) text += kSeparator;
        text += "x" + std::to_string(r.count) + " " + std::to_string(r.pay);
    }
    return text;
}

std::string FreeSpinsText(const PayTableRow& row) {
    if (row.isPattern())
        return row.freeSpins > 0 ? "+" + std::to_string(row.freeSpins) + " FREE SPINS" : "";
    std::string text;
    for (const RunWin& r : row.runs) {
        if (r.freeSpins <= 0) continue;
        if (!text.empty()) text += kSeparator;
        text += "x" + std::to_string(r.count) + " +" + std::to_string(r.freeSpins);
    }
    // The suffix is added once, after the last run. An empty result must stay empty, because
    // PayTableIcon::Show tests it to hide the text and centre the pays.
    return text.empty() ? text : text + " FREE SPINS";
}

}  // namespace Sorvo
