// Drawing with SDL's software renderer: a frame of level 40 (the game step, the drawing and the
// present, dummy video driver) at 540 x 960 and at 1080 x 1920, with the sprite cache and without it
// (every shape rasterised every frame by SDL_RenderGeometry, as the game drew before the cache; the
// game's own filler is switched off for it: DrawList::ownFiller). The two are measured in alternating
// rounds of the same run after a warm-up; the figures are medians of per-frame times. Then the full-screen
// dimmer an open panel lays over the frame at 1080 x 1920, filled by the game's filler against SDL's own
// blended fill on a software renderer, alternating, medians.
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/game_app.hpp"
#include "app/render/draw_list.hpp"
#include "app/render/scene_renderer.hpp"
#include "app/render/triangle_rasterizer.hpp"
#include "app/render/ui_renderer.hpp"
#include "app_bench_setup.hpp"
#include "bench_stats.hpp"
#include "bench_table.hpp"

namespace {

struct Result {
    double cached = 0, uncached = 0;        // wall time per frame
    double cachedCpu = 0, uncachedCpu = 0;  // CPU time per frame
    std::size_t pieces = 0, bytes = 0;
    double paintedPerFrame = 0;  // pieces painted (cache misses) per measured frame with the cache
};

Result Measure(int w, int h, int level, int rounds, int framesPerRound) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("catnap_frame_bench_" + std::to_string(getpid()));
    app::AppOptions o;
    o.windowWidth = w;
    o.windowHeight = h;
    o.levelNumber = level;
    o.dataDir = dir;
    o.assetsDir = app::DefaultAssetsDir();
    o.screenshot = dir / "unused.png";  // headless: the software renderer, nothing shown
    app::GameApp game(o);
    Result r;
    if (!game.Open()) {
        std::fprintf(stderr, "frame_bench: %s\n", game.error().c_str());
        return r;
    }
    auto frames = [&](int n, std::vector<double>* times, std::vector<double>* cpu) {
        for (int i = 0; i < n; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            const double c0 = bench::ThreadCpuMs();
            game.HandleEvents();
            game.Frame(1.0f / 60.0f, true);
            if (times) {
                times->push_back(
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
                cpu->push_back(bench::ThreadCpuMs() - c0);
            }
        }
    };
    frames(240, nullptr, nullptr);  // the level comes in, the cache fills
    std::vector<double> cached, uncached, cachedCpu, uncachedCpu;
    std::uint64_t painted = 0;
    for (int round = 0; round < rounds; ++round) {
        game.sceneRenderer().useSpriteCache = game.uiRenderer().useSpriteCache = false;
        app::DrawList::ownFiller = false;
        frames(framesPerRound, &uncached, &uncachedCpu);
        game.sceneRenderer().useSpriteCache = game.uiRenderer().useSpriteCache = true;
        app::DrawList::ownFiller = true;
        const std::uint64_t before = game.sceneRenderer().sprites().painted();
        frames(framesPerRound, &cached, &cachedCpu);
        painted += game.sceneRenderer().sprites().painted() - before;
    }
    r.paintedPerFrame = double(painted) / double(std::max<std::size_t>(1, cached.size()));
    r.cached = bench::Median(cached);
    r.uncached = bench::Median(uncached);
    r.cachedCpu = bench::Median(cachedCpu);
    r.uncachedCpu = bench::Median(uncachedCpu);
    r.pieces = game.sceneRenderer().sprites().size();
    r.bytes = game.sceneRenderer().sprites().bytes();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return r;
}

/// Milliseconds per full-screen translucent fill at `w` x `h`: the game's filler, then SDL's.
std::pair<double, double> MeasureDimmer(int w, int h, int rounds) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = s ? SDL_CreateSoftwareRenderer(s) : nullptr;
    if (!r)
        return {0, 0};
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_FillRect(s, nullptr, 0xFF5A8C3Cu);
    app::PixelCanvas canvas = app::PixelCanvas::Of(s);
    const SDL_Color dim{20, 16, 12, 150};
    const SDL_FRect all{0, 0, float(w), float(h)};
    std::vector<double> own, sdl;
    for (int i = 0; i < rounds; ++i) {
        double t = bench::ThreadCpuMs();
        app::TriangleRasterizer::FillRect(canvas, all, dim);
        own.push_back(bench::ThreadCpuMs() - t);
        t = bench::ThreadCpuMs();
        SDL_SetRenderDrawColor(r, dim.r, dim.g, dim.b, dim.a);
        SDL_RenderFillRectF(r, &all);
        SDL_RenderFlush(r);
        sdl.push_back(bench::ThreadCpuMs() - t);
    }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(s);
    return {bench::Median(own), bench::Median(sdl)};
}

}  // namespace

int main(int argc, char** argv) {
    const bool quick = bench::QuickRun(argc, argv);
    bench::UseHeadlessDrivers();
    struct Size {
        int w, h;
        double goal;
    };
    for (const Size s : {Size{540, 960, 6.0}, Size{1080, 1920, 16.0}}) {
        const Result r = Measure(s.w, s.h, 40, quick ? 2 : 5, quick ? 30 : 60);
        if (r.cached <= 0)
            return 1;
        std::printf(
            "%dx%d: cached %.2f ms (CPU %.2f ms), uncached %.2f ms (CPU %.2f ms); %zu pieces, %.1f MB of "
            "textures, %.2f pieces painted per frame\n",
            s.w, s.h, r.cached, r.cachedCpu, r.uncached, r.uncachedCpu, r.pieces, double(r.bytes) / (1 << 20),
            r.paintedPerFrame);
        bench::TableRow(
            "frame, level 40, " + std::to_string(s.w) + "x" + std::to_string(s.h) + " software",
            bench::Format(r.cached, 2, "ms"), "without the cache " + bench::Format(r.uncached, 2, "ms"),
            bench::Format(r.uncached / r.cached, 2, "x faster"), "<= " + bench::Format(s.goal, 0, "ms"));
    }
    const auto [own, sdl] = MeasureDimmer(1080, 1920, quick ? 9 : 41);
    if (own <= 0)
        return 1;
    std::printf("dimmer 1080x1920: own filler %.2f ms, SDL's blended fill %.2f ms (CPU, medians)\n", own,
                sdl);
    bench::TableRow("full-screen dimmer, 1080x1920 software", bench::Format(own, 2, "ms"),
                    "SDL's blended fill " + bench::Format(sdl, 2, "ms"),
                    bench::Format(sdl / own, 2, "x faster"), "(open panels; frame <= 16 ms)");
    return 0;
}
