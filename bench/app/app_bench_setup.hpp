// What the app's drawing benchmarks share before they measure: whether scripts/bench asked for a quick
// run, and the headless drivers (SDL's dummy video and audio, OpenAL's null output) unless the caller's
// environment names others.
#pragma once

#include <cstdlib>
#include <string>

namespace bench {

/// True when the first argument is Google Benchmark's --benchmark_min_time (scripts/bench --quick).
inline bool QuickRun(int argc, char** argv) {
    return argc > 1 && std::string(argv[1]).rfind("--benchmark_min_time", 0) == 0;
}

inline void UseHeadlessDrivers() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
}

}  // namespace bench
