/*
 * Turns recorded figures into two text reports: a list of targets with verdicts, and a table that
 * sets each export beside its HID calls. Both find their column widths from the longest text
 * before printing a line. The table works out the HID time from the export's time and the share,
 * since the recorder holds no HID time.
 */
#include "targets.h"

#include <algorithm>
#include <cstdio>

namespace tlx8_bench {
namespace {

// For example, 12 gives "12", 123.4 gives "123" and 2.3456 gives "2.35".
std::string Figure(double value) {
    char text[32];
    // Whole counts and large figures without a fraction; others to three
    // significant digits.
    if (value == static_cast<double>(static_cast<long long>(value)) || value >= 100 || value <= -100) {
        std::snprintf(text, sizeof text, "%.0f", value);
    } else {
        std::snprintf(text, sizeof text, "%.3g", value);
    }
    return text;
}

// Takes negative values too, as an export can measure quicker than its HID calls: -1500 gives
// "-1.50 us".
std::string Duration(double nanoseconds) {
    char text[32];
    if (nanoseconds > -1e3 && nanoseconds < 1e3) {
        std::snprintf(text, sizeof text, "%.1f ns", nanoseconds);
    } else if (nanoseconds < 1e6) {
        std::snprintf(text, sizeof text, "%.2f us", nanoseconds / 1e3);
    } else {
        std::snprintf(text, sizeof text, "%.2f ms", nanoseconds / 1e6);
    }
    return text;
}

// The target must have a measured value; PrintTargets checks that first. A figure equal to the
// limit meets AtMost but not Under.
bool Met(const Target& target) {
    const double value = *target.measured;
    return target.bound == Bound::AtMost ? value <= target.limit : value < target.limit;
}

}  // namespace

void PrintTargets(std::ostream& out, const std::string& title, const std::vector<Target>& targets) {
    // One width for every program's targets, so that a script's list of all lines up.
    size_t width = 96;
    for (const Target& target : targets) width = std::max(width, target.what.size());
    out << "\nTargets: " << title << "\n";
    for (const Target& target : targets) {
        // The verdicts are padded to one length, so that the names after them line up.
        const char* verdict = !target.measured ? "[not run]" : Met(target) ? "[met]    " : "[NOT MET]";
        const std::string measured = target.measured ? Figure(*target.measured) + " " + target.unit : "-";
        const char* bound = target.bound == Bound::AtMost ? "at most" : "under";
        out << verdict << " " << target.what << std::string(width - target.what.size() + 2, ' ') << measured << "  ("
            << bound << " " << Figure(target.limit) << " " << target.unit << ")\n";
    }
}

void PrintSideBySide(std::ostream& out, const RunRecorder& runs) {
    std::vector<std::vector<std::string>> rows = {
        {"benchmark", "export", "HID calls", "added", "share", "walks", "allocs", "lib allocs"}};
    for (const std::string& name : runs.Names()) {
        // RunPaired sets this counter, so benchmarks not timed in pairs are passed over.
        const std::optional<double> share = runs.Counter(name, "share%");
        if (!share) continue;
        const double exportNs = *runs.Nanoseconds(name);
        const auto count = [&](const char* counter) {
            const std::optional<double> value = runs.Counter(name, counter);
            return value ? Figure(*value) : std::string("-");
        };
        char shareText[32];
        std::snprintf(shareText, sizeof shareText, "%+.1f %%", *share);
        // Undoes share = (export - HID) / HID * 100: an export time of 1100 ns with a share of 10
        // gives 1100 / 1.1 = 1000 ns, so 100 ns added.
        const double hidNs = exportNs / (1 + *share / 100);
        rows.push_back({name, Duration(exportNs), Duration(hidNs), Duration(exportNs - hidNs), shareText,
                        count("walks"), count("allocs"), count("lib_allocs")});
    }
    // Only the heading row is there: no paired benchmark ran, and nothing is printed.
    if (rows.size() == 1) return;
    std::vector<size_t> widths(rows[0].size(), 0);
    for (const auto& row : rows) {
        for (size_t column = 0; column < row.size(); ++column)
            widths[column] = std::max(widths[column], row[column].size());
    }
    out << "\nSide by side: each export and the HID calls it makes, timed in turn\n";
    for (const auto& row : rows) {
        std::string line;
        for (size_t column = 0; column < row.size(); ++column) {
            const std::string& cell = row[column];
            // Cannot go below zero, as the width is the longest cell of the column.
            const std::string pad(widths[column] - cell.size(), ' ');
            // Names to the left, figures to the right.
            line += column == 0 ? cell + pad : "  " + pad + cell;
        }
        out << line << "\n";
    }
}

}  // namespace tlx8_bench
