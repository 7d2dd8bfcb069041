// The tools' standard output, checked before they exit. A write that fails (a full disk, a reader that
// went away) only sets an error flag, and a program that does not look at it reports success with
// nothing written.
#pragma once

#include <cstdio>
#include <iostream>

namespace cli {

/// Flushes standard output (the C++ and the C streams) and says whether everything written to it so
/// far arrived.
inline bool StandardOutputWritten() {
    std::cout.flush();
    const bool flushed = std::fflush(stdout) == 0;
    return flushed && std::cout.good() && std::ferror(stdout) == 0;
}

/// The exit status of a program whose work ended with `status`, once standard output is flushed: when
/// it could not be written, a line on standard error says so and success becomes 1 (a failure keeps
/// its own status).
inline int FinishStandardOutput(const char* program, int status) {
    if (StandardOutputWritten())
        return status;
    std::cerr << program << ": standard output could not be written\n";
    return status == 0 ? 1 : status;
}

}  // namespace cli
