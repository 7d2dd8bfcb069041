// Start-up: how long the game takes from launch to its first presented frame, and to its exit after
// that frame, set against a bare SDL2 program that opens the same window and presents one frame. Both
// run under the same video driver (dummy, then offscreen), alternating in one run so machine load hits
// both alike; the figures are medians. The first present is timed inside each process by the same
// preloaded probe (first_present_probe.cpp); the exit is the process's end as the bench sees it. Peak
// memory is each process's maximum resident size under the dummy driver.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_stats.hpp"
#include "bench_table.hpp"

extern char** environ;

namespace {

struct Run {
    double ms = 0;         // launch to exit
    double presentMs = 0;  // launch to the end of the first present
    double cpuMs = 0;      // user and system time of the process
    double peakMb = 0;
    bool ok = false;
};

bool StartsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

/// Runs `argv` to its end with SDL_VIDEODRIVER=`driver` and the present probe, which writes the time of
/// the first present to `presentFile`; wall times and peak resident size.
Run Launch(const std::vector<std::string>& argv, const std::string& driver,
           const std::filesystem::path& presentFile) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (!StartsWith(entry, "SDL_VIDEODRIVER=") && !StartsWith(entry, "LD_PRELOAD=") &&
            !StartsWith(entry, "CATNAP_FIRST_PRESENT_FILE="))
            env.push_back(entry);
    }
    env.push_back("SDL_VIDEODRIVER=" + driver);
    env.push_back(std::string("LD_PRELOAD=") + CATNAP_PRESENT_PROBE);
    env.push_back("CATNAP_FIRST_PRESENT_FILE=" + presentFile.string());
    std::error_code ec;
    std::filesystem::remove(presentFile, ec);
    std::vector<char*> args, envp;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const std::string& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    Run run;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, args[0], &quiet, nullptr, args.data(), envp.data()) != 0) {
        posix_spawn_file_actions_destroy(&quiet);
        return run;
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    run.peakMb = double(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
    run.cpuMs = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    posix_spawn_file_actions_destroy(&quiet);
    // The probe's clock is the monotonic one, as steady_clock's here.
    long long presentNs = 0;
    if (std::ifstream in(presentFile); !(in >> presentNs)) {
        run.ok = false;  // no frame was presented
        return run;
    }
    const auto presented = std::chrono::steady_clock::time_point(std::chrono::nanoseconds(presentNs));
    run.presentMs = std::chrono::duration<double, std::milli>(presented - start).count();
    return run;
}

}  // namespace

int main(int argc, char** argv) {
    const int pairs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("catnap_startup_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(data);
    const std::filesystem::path present = std::filesystem::temp_directory_path() /
                                          ("catnap_startup_bench_" + std::to_string(getpid()) + ".present");
    const std::vector<std::string> game = {CATNAP_GAME_PROGRAM, "--quit-after-frames", "1", "--data-dir",
                                           data.string()};
    const std::vector<std::string> bare = {CATNAP_BARE_PROGRAM};
    setenv("ALSOFT_DRIVERS", "null", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);

    int failures = 0;
    for (const char* driver : {"dummy", "offscreen"}) {
        std::vector<double> gameMs, bareMs, gameFirst, bareFirst, gameMb, bareMb, gameCpu, bareCpu;
        Launch(game, driver, present);  // warm the file cache for both
        Launch(bare, driver, present);
        for (int i = 0; i < pairs; ++i) {
            const Run b = Launch(bare, driver, present), g = Launch(game, driver, present);
            if (!b.ok || !g.ok) {
                ++failures;
                std::fprintf(stderr, "startup_bench: a run under %s failed (bare %s, game %s)\n", driver,
                             b.ok ? "ok" : "failed", g.ok ? "ok" : "failed");
                continue;
            }
            bareMs.push_back(b.ms);
            gameMs.push_back(g.ms);
            bareFirst.push_back(b.presentMs);
            gameFirst.push_back(g.presentMs);
            bareMb.push_back(b.peakMb);
            gameMb.push_back(g.peakMb);
            bareCpu.push_back(b.cpuMs);
            gameCpu.push_back(g.cpuMs);
        }
        if (gameMs.empty())
            continue;
        const double gm = bench::Median(gameMs), bm = bench::Median(bareMs);
        const double gf = bench::Median(gameFirst), bf = bench::Median(bareFirst);
        std::printf(
            "%s: first frame: game %.1f ms, bare SDL2 %.1f ms; exit: game %.1f ms (CPU %.1f ms), bare SDL2 "
            "%.1f ms (CPU %.1f ms); medians of %zu pairs; peak %.1f MB vs %.1f MB\n",
            driver, gf, bf, gm, bench::Median(gameCpu), bm, bench::Median(bareCpu), gameMs.size(),
            bench::Median(gameMb), bench::Median(bareMb));
        bench::TableRow(std::string("start-up to first frame (") + driver + ")", bench::Format(gf, 1, "ms"),
                        "bare SDL2 window " + bench::Format(bf, 1, "ms"), bench::Format(gf / bf, 2, "x"),
                        "<= 2x");
        bench::TableRow(std::string("start-up, one frame and exit (") + driver + ")",
                        bench::Format(gm, 1, "ms"), "bare SDL2 window " + bench::Format(bm, 1, "ms"),
                        bench::Format(gm / bm, 2, "x"), "<= 2x");
        if (std::string(driver) == "dummy")
            bench::TableRow("start-up peak memory (dummy)", bench::Format(bench::Median(gameMb), 1, "MB"),
                            "bare SDL2 window " + bench::Format(bench::Median(bareMb), 1, "MB"),
                            bench::Format(bench::Median(gameMb) / bench::Median(bareMb), 2, "x"), "<= 30 MB");
    }
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    std::filesystem::remove(present, ec);
    return failures ? 1 : 0;
}
