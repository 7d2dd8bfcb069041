// The two measuring helpers every benchmark here uses: the median of a set of rounds, and the CPU time
// of the calling thread, which on a shared machine leaves out the time spent waiting for a core.
#pragma once

#include <time.h>

#include <algorithm>
#include <vector>

namespace bench {

/// The middle value (the upper middle of an even count); 0 for none.
inline double Median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
    return v[v.size() / 2];
}

/// CPU time of the calling thread in microseconds.
inline double ThreadCpuMicroseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

/// The same in milliseconds.
inline double ThreadCpuMs() {
    return ThreadCpuMicroseconds() / 1e3;
}

}  // namespace bench
