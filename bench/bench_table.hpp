// One row of the summary table that scripts/bench prints after running every benchmark: the figure,
// our measurement, the peer it is set against (another program, library or the goal itself), the
// ratio and the goal. Rows are printed as tab-separated lines starting with "TABLE" so the script
// can pick them out of any program's output.
#pragma once

#include <cstdio>
#include <string>

namespace bench {

/// Prints one row; `ours` and `peer` are values with units ("4.2 ms"), `ratio` how they compare.
inline void TableRow(const std::string& figure, const std::string& ours, const std::string& peer,
                     const std::string& ratio, const std::string& goal) {
    std::printf("TABLE\t%s\t%s\t%s\t%s\t%s\n", figure.c_str(), ours.c_str(), peer.c_str(), ratio.c_str(),
                goal.c_str());
    std::fflush(stdout);
}

/// A number with a fixed count of decimals and a unit: Format(4.237, 2, "ms") is "4.24 ms".
inline std::string Format(double value, int decimals, const char* unit) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f %s", decimals, value, unit);
    return text;
}

}  // namespace bench
