// Game-logic time per frame over an autoplay of every shipped level, and the frame in which a level is
// won, with the preference store writing on its own thread (as the game runs) and, for comparison,
// inside the save on the main thread. Time is measured from the runtime's frame-begin hook to its
// frame-end hook (input, Start, Update, routines, tweens, LateUpdate, cleanup and scene loads, the
// level-load frames included); the solver and the taps of the autoplay run between frames and are not
// counted, nor is the runner's own look at a newly loaded scene (it waits until the frame is over).
// The data folder is on the build's disk, so every save really reaches the disk (fsync).
//
// Each pass plays every level once per save mode, the modes alternating; the figures are the medians
// over the passes of each pass's figure (its p50, p99, maximum and count of frames over 2 ms), in wall
// time and in the main thread's CPU time. The slowest frames of all passes are listed with their level
// and what kind of frame they were.
//   frame_time_bench [PASSES]   (default 3; scripts/bench --quick passes a Google Benchmark flag: 1)
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "bench_stats.hpp"
#include "bench_table.hpp"
#include "content/level_list.hpp"
#include "game/flow/app_manager.hpp"
#include "sim/simulation.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Mode = engine::PreferenceStore::SaveMode;

constexpr double kLimitUs = 2000;  // no frame's game logic over 2 ms

/// What a frame did, for the breakdown.
enum class Kind { Play, Load, FirstAfterLoad, Won };
constexpr const char* kKindNames[] = {"play", "level load", "first after load", "level won"};

struct Frame {
    double wall = 0;  ///< microseconds of wall time
    double cpu = 0;   ///< microseconds of the main thread's CPU time
    int level = 0;    ///< the level number at the start of the frame
    Kind kind = Kind::Play;
};

double Percentile(std::vector<double> v, double p) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(std::llround(p * double(v.size() - 1))))];
}
double Median(const std::vector<double>& v) {
    return Percentile(v, 0.5);
}

/// One pass's figures over every frame (level loads included).
struct PassFigures {
    double p50 = 0, p99 = 0, max = 0, over = 0;  // wall
    double cpuP50 = 0, cpuP99 = 0, cpuMax = 0, cpuOver = 0;
    double wonMedian = 0;
    double kindMax[4] = {}, kindMedian[4] = {}, kindCpuMax[4] = {};
    std::size_t frames = 0, kindCount[4] = {};
};

PassFigures Summarise(const std::vector<Frame>& frames) {
    PassFigures f;
    std::vector<double> wall, cpu, byKind[4], cpuByKind[4];
    for (const Frame& x : frames) {
        wall.push_back(x.wall);
        cpu.push_back(x.cpu);
        byKind[int(x.kind)].push_back(x.wall);
        cpuByKind[int(x.kind)].push_back(x.cpu);
    }
    auto over = [](const std::vector<double>& v) {
        return double(std::count_if(v.begin(), v.end(), [](double us) { return us > kLimitUs; }));
    };
    f.frames = frames.size();
    f.p50 = Percentile(wall, 0.5);
    f.p99 = Percentile(wall, 0.99);
    f.max = Percentile(wall, 1.0);
    f.over = over(wall);
    f.cpuP50 = Percentile(cpu, 0.5);
    f.cpuP99 = Percentile(cpu, 0.99);
    f.cpuMax = Percentile(cpu, 1.0);
    f.cpuOver = over(cpu);
    for (int k = 0; k < 4; ++k) {
        f.kindCount[k] = byKind[k].size();
        f.kindMax[k] = Percentile(byKind[k], 1.0);
        f.kindMedian[k] = Median(byKind[k]);
        f.kindCpuMax[k] = Percentile(cpuByKind[k], 1.0);
    }
    f.wonMedian = f.kindMedian[int(Kind::Won)];
    return f;
}

bool PlayAll(Mode mode, int levels, const fs::path& data, std::vector<Frame>& out) {
    sim::SimOptions options;
    options.dataDir = data;
    options.prefsSaveMode = mode;
    options.maxSeconds = 1e6;
    // The runner's event lines are not needed here; a buffer that takes and forgets them drops them (a
    // string stream would grow to tens of megabytes, and copying it as it grows would land in a frame;
    // a stream without a buffer fails, and the runner stops on events it cannot write).
    struct Discard : std::streambuf {
        int overflow(int c) override { return traits_type::not_eof(c); }
        std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
    } discard;
    std::ostream events(&discard);
    sim::Simulation simulation(options, events);
    std::string error;
    if (!simulation.Start(error)) {
        std::fprintf(stderr, "frame_time_bench: %s\n", error.c_str());
        return false;
    }
    Clock::time_point began;
    double beganCpu = 0;
    std::int32_t levelBefore = 0;
    bool loaded = false, loadedBefore = false;
    engine::Runtime& rt = simulation.runtime();
    rt.scenes().sceneLoaded.Subscribe([&](engine::Scene&) { loaded = true; });
    rt.onFrameBegin.Subscribe([&] {
        levelBefore = game::AppManager::Level();
        loadedBefore = loaded;
        loaded = false;
        beganCpu = bench::ThreadCpuMicroseconds();
        began = Clock::now();
    });
    rt.onFrameEnd.Subscribe([&] {
        const double us = std::chrono::duration<double, std::micro>(Clock::now() - began).count();
        const double cpu = bench::ThreadCpuMicroseconds() - beganCpu;
        Kind kind = Kind::Play;
        if (loaded) {
            kind = Kind::Load;
        } else if (loadedBefore) {
            kind = Kind::FirstAfterLoad;
        } else if (game::AppManager::Level() > levelBefore) {
            kind = Kind::Won;
        }
        out.push_back({us, cpu, levelBefore, kind});
    });
    if (simulation.Autoplay(levels, error) != sim::kRunOk) {
        std::fprintf(stderr, "frame_time_bench: %s\n", error.c_str());
        return false;
    }
    return true;
}

// One autoplay of every shipped level from a fresh data folder.
bool Pass(Mode mode, int levels, std::vector<Frame>& out) {
    const fs::path data = fs::current_path() / "frame_time_bench_data";
    std::error_code ec;
    fs::remove_all(data, ec);
    const bool ok = PlayAll(mode, levels, data, out);
    fs::remove_all(data, ec);  // after the game, and its writer thread, are gone
    return ok;
}

/// The median over the passes of one figure of a pass.
template <class Get>
double MedianOf(const std::vector<PassFigures>& passes, Get get) {
    std::vector<double> v;
    for (const PassFigures& p : passes)
        v.push_back(get(p));
    return Median(v);
}

void Print(const char* name, const std::vector<PassFigures>& passes, std::vector<Frame> all) {
    std::printf("%s (medians of %zu passes, %zu frames each):\n", name, passes.size(), passes.front().frames);
    std::printf("  %-18s %9s %9s %9s %12s\n", "every frame", "p50 us", "p99 us", "max us", "over 2 ms");
    std::printf("  %-18s %9.1f %9.1f %9.1f %12.0f\n", "wall", MedianOf(passes, [](auto& p) { return p.p50; }),
                MedianOf(passes, [](auto& p) { return p.p99; }),
                MedianOf(passes, [](auto& p) { return p.max; }),
                MedianOf(passes, [](auto& p) { return p.over; }));
    std::printf("  %-18s %9.1f %9.1f %9.1f %12.0f\n", "main-thread CPU",
                MedianOf(passes, [](auto& p) { return p.cpuP50; }),
                MedianOf(passes, [](auto& p) { return p.cpuP99; }),
                MedianOf(passes, [](auto& p) { return p.cpuMax; }),
                MedianOf(passes, [](auto& p) { return p.cpuOver; }));
    std::printf("  %-18s %9s %9s %9s %12s\n", "by kind", "count", "median", "max", "CPU max");
    for (int k = 0; k < 4; ++k) {
        std::printf("  %-18s %9zu %9.1f %9.1f %12.1f\n", kKindNames[k], passes.front().kindCount[k],
                    MedianOf(passes, [k](auto& p) { return p.kindMedian[k]; }),
                    MedianOf(passes, [k](auto& p) { return p.kindMax[k]; }),
                    MedianOf(passes, [k](auto& p) { return p.kindCpuMax[k]; }));
    }
    std::printf("  per pass, max wall / CPU us:");
    for (const PassFigures& p : passes)
        std::printf(" %.0f / %.0f", p.max, p.cpuMax);
    std::printf("\n  slowest frames of all passes (wall us, CPU us, level, kind):\n");
    std::partial_sort(all.begin(), all.begin() + std::min<std::ptrdiff_t>(8, std::ssize(all)), all.end(),
                      [](const Frame& a, const Frame& b) { return a.wall > b.wall; });
    for (std::size_t i = 0; i < std::min<std::size_t>(8, all.size()); ++i)
        std::printf("    %8.1f %8.1f  level %3d  %s\n", all[i].wall, all[i].cpu, all[i].level,
                    kKindNames[int(all[i].kind)]);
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
    std::vector<PassFigures> background, synchronous;
    std::vector<Frame> allBackground, allSynchronous;
    // Alternating passes, so a slow moment of the machine falls on both.
    for (int i = 0; i < passes; ++i) {
        std::vector<Frame> ours, peer;
        if (!Pass(Mode::Background, levels, ours) || !Pass(Mode::Synchronous, levels, peer))
            return 1;
        background.push_back(Summarise(ours));
        synchronous.push_back(Summarise(peer));
        allBackground.insert(allBackground.end(), ours.begin(), ours.end());
        allSynchronous.insert(allSynchronous.end(), peer.begin(), peer.end());
    }
    std::printf("%d levels x %d passes\n", levels, passes);
    Print("writer thread", background, std::move(allBackground));
    Print("saving on the main thread", synchronous, std::move(allSynchronous));

    auto med = [](const std::vector<PassFigures>& v, auto get) { return MedianOf(v, get) / 1000; };
    const double wonOurs = med(background, [](auto& p) { return p.wonMedian; });
    const double wonPeer = med(synchronous, [](auto& p) { return p.wonMedian; });
    bench::TableRow("won-level frame, median", bench::Format(wonOurs, 3, "ms"),
                    bench::Format(wonPeer, 3, "ms") + " (save on main thread)",
                    bench::Format(wonPeer / std::max(wonOurs, 1e-6), 1, "x faster"), "no hitch");
    const double p99 = med(background, [](auto& p) { return p.p99; });
    bench::TableRow("game logic per frame, p99 (loads included)", bench::Format(p99, 3, "ms"), "goal 0.5 ms",
                    bench::Format(p99 / 0.5, 2, "x goal"), "<= 0.5 ms");
    const double max = med(background, [](auto& p) { return p.max; });
    bench::TableRow("game logic per frame, max (loads included)", bench::Format(max, 3, "ms"), "goal 2 ms",
                    bench::Format(max / 2, 2, "x goal"), "<= 2 ms");
    const double cpuMax = med(background, [](auto& p) { return p.cpuMax; });
    bench::TableRow("game logic per frame, max main-thread CPU", bench::Format(cpuMax, 3, "ms"), "goal 2 ms",
                    bench::Format(cpuMax / 2, 2, "x goal"), "<= 2 ms");
    const double over = MedianOf(background, [](auto& p) { return p.over; });
    bench::TableRow("frames over 2 ms (wall)",
                    bench::Format(over, 0, "of") + " " + std::to_string(background.front().frames),
                    "goal none", "", "0");
    return 0;
}
