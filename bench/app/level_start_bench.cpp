// A level's first frames as the player gets them, with SDL's software renderer (dummy video driver):
// the program started at level 40, its first frame (the level built, every piece of it painted from
// an empty cache) and second (the background painted into its piece), at 540 x 960 and 1080 x 1920; and
// level 40 reached from level 39 by the next-level key, the frame that loads it and the one after.
// Each program start is measured once; medians over the starts of the wall time per frame (the game
// step, the drawing and the present). The pieces' painting on helper threads is set against one thread
// in alternating starts of the same run.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/game_app.hpp"
#include "app/render/scene_renderer.hpp"
#include "app/render/sprite_cache.hpp"
#include "app_bench_setup.hpp"
#include "bench_stats.hpp"
#include "bench_table.hpp"

namespace {

struct Frames {
    std::vector<double> first, second;
};

/// One start of the program at level 40 (or at the level before, moved on by the key): the wall time
/// of the level's first two frames. `threads` paint the pieces; 0 as many as the game takes.
bool Start(int w, int h, bool byKey, int threads, Frames& out) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("catnap_level_start_bench_" + std::to_string(getpid()));
    app::AppOptions o;
    o.windowWidth = w;
    o.windowHeight = h;
    o.levelNumber = byKey ? 39 : 40;
    o.dataDir = dir;
    o.assetsDir = app::DefaultAssetsDir();
    o.screenshot = dir / "unused.png";  // headless: the software renderer, nothing shown
    bool ok = false;
    {
        app::GameApp game(o);
        if (game.Open()) {
            if (threads > 0)
                game.sceneRenderer().sprites().paintThreads = threads;
            auto frame = [&game] {
                const auto t0 = std::chrono::steady_clock::now();
                game.HandleEvents();
                game.Frame(1.0f / 60.0f, true);
                return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                    .count();
            };
            if (byKey) {
                for (int i = 0; i < 60; ++i)
                    frame();  // level 39 for a second
                SDL_Event e{};
                e.type = SDL_KEYDOWN;
                e.key.state = SDL_PRESSED;
                e.key.keysym.sym = SDLK_RIGHT;
                e.key.keysym.scancode = SDL_SCANCODE_RIGHT;
                SDL_PushEvent(&e);
                e.type = SDL_KEYUP;
                e.key.state = SDL_RELEASED;
                SDL_PushEvent(&e);
            }
            out.first.push_back(frame());
            out.second.push_back(frame());
            ok = true;
        } else {
            std::fprintf(stderr, "level_start_bench: %s\n", game.error().c_str());
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    const bool quick = bench::QuickRun(argc, argv);
    bench::UseHeadlessDrivers();
    const int starts = quick ? 4 : 15;
    struct Case {
        int w, h;
        bool byKey;
    };
    for (const Case c : {Case{540, 960, false}, Case{1080, 1920, false}, Case{540, 960, true}}) {
        Frames helped, alone;
        for (int i = 0; i < starts; ++i) {
            if (!Start(c.w, c.h, c.byKey, 0, helped) || !Start(c.w, c.h, c.byKey, 1, alone))
                return 1;
        }
        const std::string what = std::string(c.byKey ? "level 40 after 39" : "level 40 at start-up") + ", " +
                                 std::to_string(c.w) + "x" + std::to_string(c.h);
        std::printf(
            "%s: first frame %.2f ms (one painting thread %.2f ms), second %.2f ms (%.2f ms); "
            "wall, medians of %d starts\n",
            what.c_str(), bench::Median(helped.first), bench::Median(alone.first),
            bench::Median(helped.second), bench::Median(alone.second), starts);
        bench::TableRow(
            what + ", first frame", bench::Format(bench::Median(helped.first), 2, "ms"),
            "pieces on one thread " + bench::Format(bench::Median(alone.first), 2, "ms"),
            bench::Format(bench::Median(alone.first) / bench::Median(helped.first), 2, "x faster"),
            "(for scale: a frame is 16.7 ms)");
        bench::TableRow(
            what + ", second frame", bench::Format(bench::Median(helped.second), 2, "ms"),
            "pieces on one thread " + bench::Format(bench::Median(alone.second), 2, "ms"),
            bench::Format(bench::Median(alone.second) / bench::Median(helped.second), 2, "x faster"),
            "(for scale: a frame is 16.7 ms)");
    }
    return 0;
}
