/*
 * Turns a grid of text cells into one string, either in padded columns or as comma-separated
 * values. FormatAligned goes over the grid twice, first for the widths and then for the text,
 * while FormatCsv needs one pass and leaves the quoting to CsvCell.
 */
#include "tools/report/report_table.h"

#include <algorithm>

namespace report {

std::string FormatAligned(const Grid& grid) {
    std::vector<size_t> widths;
    for (const auto& row : grid) {
        // Rows may differ in length; the widths grow to the longest one, so the second pass can
        // index them for every row.
        if (widths.size() < row.size()) widths.resize(row.size(), 0);
        for (size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], row[c].size());
    }
    std::string out;
    for (const auto& row : grid) {
        std::string line;
        for (size_t c = 0; c < row.size(); ++c) {
            if (c > 0) line += "  ";
            line += row[c];
            // The last cell of a row gets no padding, as nothing follows it.
            if (c + 1 < row.size()) line.append(widths[c] - row[c].size(), ' ');
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        out += line + "\n";
    }
    return out;
}

namespace {

std::string CsvCell(const std::string& cell) {
    if (cell.find_first_of(",\"\r\n") == std::string::npos) return cell;
    std::string quoted = "\"";
    for (char ch : cell) {
        // A quote inside the cell is written twice: a"b becomes "a""b" with the outer quotes.
        if (ch == '"') quoted += '"';
        quoted += ch;
    }
    return quoted + "\"";
}

}  // namespace

std::string FormatCsv(const Grid& grid) {
    std::string out;
    for (const auto& row : grid) {
        for (size_t c = 0; c < row.size(); ++c) {
            if (c > 0) out += ',';
            out += CsvCell(row[c]);
        }
        out += "\n";
    }
    return out;
}

}  // namespace report
