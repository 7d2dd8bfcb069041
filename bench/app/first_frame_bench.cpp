// The first frame's drawing with SDL's software renderer (dummy video driver, 540 x 960): a frame drawn
// with an empty sprite cache, as at start-up, when every piece of the frame is painted and the rest is
// drawn directly, with the game's own triangle filler (triangle_rasterizer.hpp), set against the same
// frame with every shape through SDL (SDL_RenderGeometry on the window, the pieces painted by SDL's
// software renderer), as the game drew it before. Levels 1 and 40; the two are measured in alternating
// rounds of the same run, frames of no time (the picture does not change between them), medians of the
// main thread's CPU time per frame (the game step, the drawing and the present).
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/game_app.hpp"
#include "app/render/draw_list.hpp"
#include "app/render/scene_renderer.hpp"
#include "app/render/sprite_cache.hpp"
#include "app/render/ui_renderer.hpp"
#include "app_bench_setup.hpp"
#include "bench_stats.hpp"
#include "bench_table.hpp"

namespace {

struct Result {
    double own = 0, sdl = 0;       // CPU, one painting thread
    double helped = 0, alone = 0;  // wall, the pieces on helper threads and on one thread
    int threads = 1;
    bool ok = false;
};

Result Measure(int level, int rounds) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("catnap_first_frame_bench_" + std::to_string(getpid()));
    app::AppOptions o;
    o.windowWidth = 540;
    o.windowHeight = 960;
    o.levelNumber = level;
    o.dataDir = dir;
    o.assetsDir = app::DefaultAssetsDir();
    o.screenshot = dir / "unused.png";  // headless: the software renderer, nothing shown
    Result r;
    {
        app::GameApp game(o);
        if (!game.Open()) {
            std::fprintf(stderr, "first_frame_bench: %s\n", game.error().c_str());
            return r;
        }
        game.HandleEvents();
        game.Frame(1.0f / 60.0f, true);  // the level is built in the first step
        app::SpriteCache& sprites = game.sceneRenderer().sprites();
        const int threads = sprites.paintThreads;
        auto frame = [&game, &sprites](bool ownFiller, int painters, bool wall) {
            app::DrawList::ownFiller = ownFiller;
            sprites.paintThreads = painters;
            game.sceneRenderer().DropTextures();
            game.uiRenderer().DropTextures();
            const auto t0 = std::chrono::steady_clock::now();
            const double c0 = bench::ThreadCpuMs();
            game.Frame(0.0f, true);
            if (wall)
                return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                    .count();
            return bench::ThreadCpuMs() - c0;
        };
        frame(true, 1, false);  // warm-up of every way
        frame(false, 1, false);
        frame(true, threads, true);
        std::vector<double> own, sdl, helped, alone;
        for (int i = 0; i < rounds; ++i) {
            own.push_back(frame(true, 1, false));
            sdl.push_back(frame(false, 1, false));
        }
        for (int i = 0; i < rounds; ++i) {
            helped.push_back(frame(true, threads, true));
            alone.push_back(frame(true, 1, true));
        }
        app::DrawList::ownFiller = true;
        sprites.paintThreads = threads;
        r.own = bench::Median(own);
        r.sdl = bench::Median(sdl);
        r.helped = bench::Median(helped);
        r.alone = bench::Median(alone);
        r.threads = threads;
        r.ok = true;
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    const bool quick = bench::QuickRun(argc, argv);
    bench::UseHeadlessDrivers();
    for (const int level : {1, 40}) {
        const Result r = Measure(level, quick ? 10 : 40);
        if (!r.ok)
            return 1;
        std::printf(
            "level %d, 540x960, empty cache: own filler %.2f ms, shapes through SDL %.2f ms (CPU per "
            "frame)\n",
            level, r.own, r.sdl);
        bench::TableRow("first frame's drawing, level " + std::to_string(level) + ", 540x960",
                        bench::Format(r.own, 2, "ms"), "shapes through SDL " + bench::Format(r.sdl, 2, "ms"),
                        bench::Format(r.sdl / r.own, 2, "x faster"), "start-up <= 2x bare");
        std::printf(
            "level %d, 540x960, empty cache: pieces on %d threads %.2f ms, on one %.2f ms (wall per frame)\n",
            level, r.threads, r.helped, r.alone);
        bench::TableRow("first frame, level " + std::to_string(level) + ", 540x960, pieces on " +
                            std::to_string(r.threads) + " threads",
                        bench::Format(r.helped, 2, "ms"), "on one thread " + bench::Format(r.alone, 2, "ms"),
                        bench::Format(r.alone / r.helped, 2, "x faster"), "(for scale: a frame is 16.7 ms)");
    }
    return 0;
}
