// The main of a Google Benchmark program that also prints summary rows: runs the benchmarks named on
// the command line, then the program's side-by-side figures (bench_table.hpp). A fault while measuring
// ends the program with its message and status 1 instead of escaping main.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <exception>
#include <functional>

namespace bench {

inline int RunThenSummarise(int argc, char** argv, const char* program,
                            const std::function<void()>& summary) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    try {
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        summary();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", program, e.what());
        return 1;
    }
    return 0;
}

}  // namespace bench
