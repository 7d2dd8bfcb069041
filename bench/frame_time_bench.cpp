// Game-logic time per frame over an autoplay of every shipped level, and the frame in which a level is
// won, with the preference store writing on its own thread (as the game runs) and, for comparison,
// inside the save on the main thread. Time is measured from the runtime's frame-begin hook to its
// frame-end hook (input, Start, Update, routines, tweens, LateUpdate, cleanup and scene loads); the
// solver and the taps of the autoplay run between frames and are not counted. The data folder is on
// the build's disk, so every save really reaches the disk (fsync).
//   frame_time_bench [PASSES]   (default 3; scripts/bench --quick passes a Google Benchmark flag: 1)
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "bench_table.hpp"
#include "content/level_list.hpp"
#include "game/flow/app_manager.hpp"
#include "sim/simulation.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Mode = engine::PreferenceStore::SaveMode;

// CPU time of the calling thread: unlike the wall clock, it does not count the time the machine gave
// to other programs, which on a busy machine shows up as spikes unrelated to the game.
double ThreadMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

struct Figures {
    std::vector<double> cpu;     ///< the same frames in the main thread's CPU time
    std::vector<double> frames;  ///< microseconds of game logic, every frame but level loads
    std::vector<double> loads;   ///< microseconds of the frames that load a level scene
    std::vector<double> loadsCpu;
    std::vector<double> wins;  ///< microseconds of the frames in which a level was won
};

double Percentile(std::vector<double> v, double p) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(std::llround(p * double(v.size() - 1))))];
}

bool PlayAll(Mode mode, int levels, const fs::path& data, Figures& out);

// One autoplay of every shipped level from a fresh data folder.
bool Pass(Mode mode, int levels, Figures& out) {
    const fs::path data = fs::current_path() / "frame_time_bench_data";
    std::error_code ec;
    fs::remove_all(data, ec);
    const bool ok = PlayAll(mode, levels, data, out);
    fs::remove_all(data, ec);  // after the game, and its writer thread, are gone
    return ok;
}

bool PlayAll(Mode mode, int levels, const fs::path& data, Figures& out) {
    sim::SimOptions options;
    options.dataDir = data;
    options.prefsSaveMode = mode;
    options.maxSeconds = 1e6;
    std::ostringstream events;  // the runner's event lines are not needed here
    sim::Simulation simulation(options, events);
    std::string error;
    if (!simulation.Start(error)) {
        std::fprintf(stderr, "frame_time_bench: %s\n", error.c_str());
        return false;
    }
    Clock::time_point began;
    double beganCpu = 0;
    std::int32_t levelBefore = 0;
    bool loaded = false;
    engine::Runtime& rt = simulation.runtime();
    rt.scenes().sceneLoaded.Subscribe([&](engine::Scene&) { loaded = true; });
    rt.onFrameBegin.Subscribe([&] {
        levelBefore = game::AppManager::Level();
        loaded = false;
        beganCpu = ThreadMicros();
        began = Clock::now();
    });
    rt.onFrameEnd.Subscribe([&] {
        const double us = std::chrono::duration<double, std::micro>(Clock::now() - began).count();
        const double cpu = ThreadMicros() - beganCpu;
        (loaded ? out.loads : out.frames).push_back(us);
        (loaded ? out.loadsCpu : out.cpu).push_back(cpu);
        if (game::AppManager::Level() > levelBefore)
            out.wins.push_back(us);
    });
    if (simulation.Autoplay(levels, error) != sim::kRunOk) {
        std::fprintf(stderr, "frame_time_bench: %s\n", error.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int passes = 3;
    if (argc > 1)
        passes = std::string(argv[1]).rfind("--benchmark", 0) == 0 ? 1 : std::max(1, std::atoi(argv[1]));
    content::LevelList list;
    std::string error;
    if (!content::LoadLevelList(fs::path(CATNAP_ASSETS_DIR) / "levels" / "levels.json", list, error)) {
        std::fprintf(stderr, "frame_time_bench: %s\n", error.c_str());
        return 1;
    }
    const int levels = static_cast<int>(list.levels.size());
    Figures background, synchronous;
    // Alternating passes, so a slow moment of the machine falls on both.
    for (int i = 0; i < passes; ++i) {
        if (!Pass(Mode::Background, levels, background) || !Pass(Mode::Synchronous, levels, synchronous))
            return 1;
    }
    auto count_over = [](const std::vector<double>& v, double us) {
        return std::count_if(v.begin(), v.end(), [us](double x) { return x > us; });
    };
    std::printf("%d levels x %d passes: %zu frames, %zu won frames per mode\n", levels, passes,
                background.frames.size(), background.wins.size());
    std::printf("%-22s %10s %10s %10s %10s %12s\n", "save mode", "p50 us", "p99 us", "max us", "won med",
                "won max us");
    for (const auto& [name, f] :
         {std::pair{"writer thread", &background}, std::pair{"on the main thread", &synchronous}}) {
        std::printf("%-22s %10.1f %10.1f %10.1f %10.1f %12.1f  (%ld frames over 2 ms)\n", name,
                    Percentile(f->frames, 0.5), Percentile(f->frames, 0.99), Percentile(f->frames, 1.0),
                    Percentile(f->wins, 0.5), Percentile(f->wins, 1.0), long(count_over(f->frames, 2000)));
        std::printf("%-22s %10.1f %10.1f %10.1f %10s %12s  (%ld frames over 2 ms of CPU)\n",
                    "  main-thread CPU", Percentile(f->cpu, 0.5), Percentile(f->cpu, 0.99),
                    Percentile(f->cpu, 1.0), "", "", long(count_over(f->cpu, 2000)));
        std::printf("%-22s %10.1f %10.1f %10.1f  (%zu level loads; CPU median %.1f, max %.1f)\n",
                    "  level-load frames", Percentile(f->loads, 0.5), Percentile(f->loads, 0.99),
                    Percentile(f->loads, 1.0), f->loads.size(), Percentile(f->loadsCpu, 0.5),
                    Percentile(f->loadsCpu, 1.0));
    }
    const double wonOurs = Percentile(background.wins, 0.5) / 1000,
                 wonPeer = Percentile(synchronous.wins, 0.5) / 1000;
    bench::TableRow("won-level frame, median", bench::Format(wonOurs, 3, "ms"),
                    bench::Format(wonPeer, 3, "ms") + " (save on main thread)",
                    bench::Format(wonPeer / std::max(wonOurs, 1e-6), 1, "x faster"), "no hitch");
    bench::TableRow("game logic per frame, p99",
                    bench::Format(Percentile(background.frames, 0.99) / 1000, 3, "ms"), "goal 0.5 ms",
                    bench::Format(Percentile(background.frames, 0.99) / 500, 2, "x goal"), "<= 0.5 ms");
    bench::TableRow("game logic per frame, max",
                    bench::Format(Percentile(background.frames, 1.0) / 1000, 3, "ms"), "goal 2 ms",
                    bench::Format(Percentile(background.frames, 1.0) / 2000, 2, "x goal"), "<= 2 ms");
    return 0;
}
