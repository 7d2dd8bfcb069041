// Painting pieces into textures with the game's own triangle filler, and blitting them.
#include "app/render/sprite_cache.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <system_error>
#include <thread>

#include "app/render/triangle_rasterizer.hpp"
#include "engine/worker_threads.hpp"

namespace app {

SpriteKey& SpriteKey::Add(std::uint64_t v) {
    // splitmix64 over the running hash: cheap, and keys that differ in one field stay apart.
    std::uint64_t z = hash_ + 0x9E3779B97F4A7C15ull + v;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    hash_ = z ^ (z >> 31);
    return *this;
}

SpriteKey& SpriteKey::Add(float v) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return Add(std::uint64_t(bits));
}

SpriteKey& SpriteKey::Add(Rgba c) {
    return Add(std::uint64_t(c.r) | std::uint64_t(c.g) << 8 | std::uint64_t(c.b) << 16 |
               std::uint64_t(c.a) << 24);
}

namespace {

/// The colour a channel had before it was blended onto transparent black at alpha `a` (1-254):
/// c * 255 / a, rounded, at most 255. A table, since it was three divisions a pixel.
const Uint8 (&CoverageUndone())[256][256] {
    static const auto table = [] {
        std::array<std::array<Uint8, 256>, 256> t{};
        for (unsigned a = 1; a < 256; ++a) {
            for (unsigned c = 0; c < 256; ++c)
                t[a][c] = Uint8(std::min<unsigned>(255, (c * 255 + a / 2) / a));
        }
        return t;
    }();
    return reinterpret_cast<const Uint8(&)[256][256]>(table);
}

}  // namespace

SpriteCache::SpriteCache(SDL_Renderer* target, std::size_t byteBudget)
    : target_(target), budget_(byteBudget) {
    SDL_RendererInfo info;
    targetIsSoftware_ =
        target && SDL_GetRendererInfo(target, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    // In the browser the GPU, a real one or the browser's own stand-in, works outside the page's
    // thread, and shapes cost the game only their corners. On the desktop OpenGL may well run on the
    // processor (Mesa's llvmpipe where there is no graphics driver), and there painting once is the
    // cheaper way: under the offscreen driver the first frame of level 1 took 20-30 ms more with
    // shapes first.
#ifdef __EMSCRIPTEN__
    shapesFirst = target && !targetIsSoftware_;
#endif
    if (engine::kWorkerThreadsAvailable)
        paintThreads = std::clamp(int(std::thread::hardware_concurrency()), 1, kMaxPaintThreads);
}

SpriteCache::~SpriteCache() {
    Clear();
    if (canvas_)
        SDL_FreeSurface(canvas_);
}

bool SpriteCache::OpenCanvas() {
    if (!canvas_)
        canvas_ = SDL_CreateRGBSurfaceWithFormat(0, kCanvasSize, kCanvasSize, 32, SDL_PIXELFORMAT_ARGB8888);
    return canvas_ != nullptr;
}

bool SpriteCache::DrawUnder(SDL_Surface* surface, const std::function<void(SDL_Renderer*)>& under,
                            const Entry& e) {
    SDL_Renderer* painter = SDL_CreateSoftwareRenderer(surface);
    if (!painter)
        return false;
    SDL_SetRenderDrawBlendMode(painter, SDL_BLENDMODE_BLEND);
    // Drawn with the anchor's pixel at the origin, as the shapes are.
    const SDL_Rect view{-e.x, -e.y, e.w, e.h};
    SDL_RenderSetViewport(painter, &view);
    under(painter);
    SDL_RenderFlush(painter);
    SDL_DestroyRenderer(painter);
    return true;
}

void SpriteCache::Clear() {
    for (auto& [key, e] : entries_) {
        if (e.texture)
            SDL_DestroyTexture(e.texture);
    }
    entries_.clear();
    recent_.clear();
    extents_.clear();
    seen_.clear();
    paintsThisFrame_ = 0;
    bytes_ = 0;
}

Uint32 SpriteCache::OpaqueFormat() const {
    SDL_Window* window = SDL_RenderGetWindow(target_);
    const Uint32 format = window ? SDL_GetWindowPixelFormat(window) : Uint32(SDL_PIXELFORMAT_UNKNOWN);
    // Only a plain 32-bit format without alpha: the pieces are painted as ARGB8888.
    if (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_BGR888)
        return format;
    return SDL_PIXELFORMAT_ARGB8888;
}

SpriteCache::Entry SpriteCache::Paint(engine::Vec2 paintedAnchor, const std::function<void(DrawList&)>& paint,
                                      bool opaque, const std::function<void(SDL_Renderer*)>& under,
                                      SDL_Point underSize, const FogPlace* place) {
    Entry e;
    scratch_.Clear();
    scratch_.tint = Rgba{255, 255, 255, 255};
    paint(scratch_);
    // The anchor's pixel becomes the origin; the piece keeps its fraction of a pixel.
    scratch_.Translate(-engine::Vec2(std::floor(paintedAnchor.x + 0.5f), std::floor(paintedAnchor.y + 0.5f)));
    engine::Vec2 lo, hi;
    const bool shapes = scratch_.Bounds(lo, hi);
    if (under && underSize.x > 0 && underSize.y > 0) {
        const engine::Vec2 size(float(underSize.x), float(underSize.y));
        lo = shapes ? glm::min(lo, engine::Vec2(1, 1)) : engine::Vec2(1, 1);
        hi = shapes ? glm::max(hi, size - 1.0f) : size - 1.0f;
    } else if (!shapes) {
        scratch_.Clear();
        return e;
    }
    e.x = int(std::floor(lo.x)) - 1;
    e.y = int(std::floor(lo.y)) - 1;
    e.w = int(std::ceil(hi.x)) + 1 - e.x;
    e.h = int(std::ceil(hi.y)) + 1 - e.y;
    scratch_.Translate(engine::Vec2(float(-e.x), float(-e.y)));
    e.fogged = place && InFog(place->anchorRow, Extent{e.y, e.h});
    e.bytes = std::size_t(e.w) * std::size_t(e.h) * 4;
    const Uint32 format = opaque ? OpaqueFormat() : Uint32(SDL_PIXELFORMAT_ARGB8888);
    // On SDL's software renderer a texture is a surface: the piece is painted straight into it, with no
    // second buffer and no copy. It is painted as ARGB8888, whose layout RGB888 shares (its top byte
    // is not read).
    if (targetIsSoftware_ && format != SDL_PIXELFORMAT_BGR888) {
        e.texture = SDL_CreateTexture(target_, format, SDL_TEXTUREACCESS_STREAMING, e.w, e.h);
        void* pixels = nullptr;
        int pitch = 0;
        if (e.texture && SDL_LockTexture(e.texture, nullptr, &pixels, &pitch) == 0) {
            SDL_Surface* surface =
                SDL_CreateRGBSurfaceWithFormatFrom(pixels, e.w, e.h, 32, pitch, SDL_PIXELFORMAT_ARGB8888);
            if (surface && batch_.recording && !opaque && !under && DrawList::ownFiller) {
                // Painted with the others of the batch (EndBatch); the texture stays locked till then.
                Job job;
                job.texture = e.texture;
                job.surface = surface;
                job.entry = e;
                job.shapes = scratch_;
                job.hasPlace = place != nullptr;
                if (place)
                    job.place = *place;
                job.tint = tint;
                job.fog = fog;
                batch_.jobOf[e.texture] = int(batch_.jobs.size());
                batch_.jobs.push_back(std::move(job));
                scratch_.Clear();
                return e;
            }
            const bool painted =
                surface && PaintOn(surface, e, opaque, under, place, false, scratch_, tint, fog);
            if (surface)
                SDL_FreeSurface(surface);
            SDL_UnlockTexture(e.texture);
            if (painted) {
                SDL_SetTextureBlendMode(e.texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                scratch_.Clear();
                return e;
            }
        }
        if (e.texture)
            SDL_DestroyTexture(e.texture);
        e.texture = nullptr;
    }
    // Elsewhere the piece is painted on the CPU and uploaded: small ones (all but the background) in a
    // corner of one canvas kept for that, since a surface of their own would cost more than the
    // painting of most pieces.
    const bool onCanvas = !under && !opaque && e.w <= kCanvasSize && e.h <= kCanvasSize && OpenCanvas();
    // A surface of its own comes cleared.
    SDL_Surface* surface =
        onCanvas ? canvas_ : SDL_CreateRGBSurfaceWithFormat(0, e.w, e.h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface || !PaintOn(surface, e, opaque, under, place, !onCanvas, scratch_, tint, fog)) {
        if (surface && !onCanvas)
            SDL_FreeSurface(surface);
        scratch_.Clear();
        e.w = e.h = 0;
        e.bytes = 0;
        return e;
    }
    scratch_.Clear();
    if (onCanvas) {
        e.texture = SDL_CreateTexture(target_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, e.w, e.h);
        if (e.texture && SDL_UpdateTexture(e.texture, nullptr, surface->pixels, surface->pitch) != 0) {
            SDL_DestroyTexture(e.texture);
            e.texture = nullptr;
        }
        if (e.texture)
            SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
        return e;
    }
    if (targetIsSoftware_ && format != surface->format->format) {
        // In the window's format, so that SDL's blit is a plain copy.
        if (SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, format, 0)) {
            SDL_FreeSurface(surface);
            surface = converted;
        }
    } else if (opaque) {
        // A GPU draws any format as fast; the alpha of an opaque piece is made whole instead (it falls
        // short where shapes were blended, see PaintOn), as a format without alpha would read it. A copy
        // into another format would clear and fill a second screen-sized surface (10 ms in the browser).
        for (int y = 0; y < e.h; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
            for (int x = 0; x < e.w; ++x)
                row[x] |= 0xFF000000u;
        }
    }
    e.texture = SDL_CreateTextureFromSurface(target_, surface);
    SDL_FreeSurface(surface);
    if (e.texture)
        SDL_SetTextureBlendMode(e.texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    return e;
}

bool SpriteCache::PaintOn(SDL_Surface* surface, const Entry& e, bool opaque,
                          const std::function<void(SDL_Renderer*)>& under, const FogPlace* place,
                          bool cleared, const DrawList& shapes, Rgba tint, const FogRows* fogRows) {
    for (int y = 0; y < e.h && !cleared; ++y)
        std::memset(static_cast<Uint8*>(surface->pixels) + y * surface->pitch, 0, std::size_t(e.w) * 4);
    if (under && !DrawUnder(surface, under, e))
        return false;
    // The shapes are filled by the game's own filler: the pixels SDL's software renderer would give,
    // without its scratch surface per blended triangle.
    if (DrawList::ownFiller) {
        PixelCanvas pixels = PixelCanvas::Of(surface);
        pixels.clip = {0, 0, e.w, e.h};
        TriangleRasterizer::Draw(shapes, pixels);
    } else if (SDL_Renderer* painter = SDL_CreateSoftwareRenderer(surface)) {
        const SDL_Rect area{0, 0, e.w, e.h};
        SDL_RenderSetClipRect(painter, &area);
        SDL_SetRenderDrawBlendMode(painter, SDL_BLENDMODE_BLEND);
        DrawList copy = shapes;
        copy.Flush(painter);
        SDL_RenderFlush(painter);
        SDL_DestroyRenderer(painter);
    }
    // Then, in one pass over the pixels (each step is a function of the pixel alone, so the order of the
    // rows does not matter; three passes read every row three times):
    // - Blending onto transparent black leaves colours multiplied by their coverage; undo that so the
    //   texture blends like the shapes it came from. An opaque piece was painted over what is under it,
    //   so its colours are final already: its alpha falls a little short of 255 where shapes were
    //   blended (the blend rounds down), which is no coverage to undo.
    // - What a colour modulation of the blit and the fog over the frame would do, done here once: a
    //   blit without modulation takes SDL's plainer blending loop. The tint of each channel value is
    //   looked up, the same as Rgba::Modulate for every pixel.
    // A clear pixel of a piece with shapes alone is left as it is: its colour is black (the blend keeps
    // a colour within its alpha), which neither step changes. The fog passes clear pixels by.
    const bool tinted = tint.r != 255 || tint.g != 255 || tint.b != 255;
    if (opaque && !tinted && !e.fogged)
        return true;
    Uint8 tinting[3][256];
    for (int ch = 0; ch < 3; ++ch) {
        const Uint8 by = ch == 0 ? tint.r : ch == 1 ? tint.g : tint.b;
        for (int v = 0; v < 256; ++v)
            tinting[ch][v] = Rgba{Uint8(v), 0, 0, 255}.Modulate(Rgba{by, 0, 0, 255}).r;
    }
    const Uint8(&uncover)[256][256] = CoverageUndone();
    const Rgba fogColor = e.fogged ? fogRows->color() : Rgba{};
    for (int y = 0; y < e.h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
        // SDL's blend of the fog over a channel, as FogRows::Over: each part truncated.
        const unsigned fa = e.fogged ? fogRows->RowAlpha(place->fogRow + e.y + y) : 0u, rest = 255 - fa;
        const unsigned fogR = fogColor.r * fa / 255, fogG = fogColor.g * fa / 255,
                       fogB = fogColor.b * fa / 255;
        for (int x = 0; x < e.w; ++x) {
            const Uint32 p = row[x];
            const Uint32 a = p >> 24;
            if (a == 0 && !opaque)
                continue;
            unsigned r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
            if (a != 255 && !opaque) {
                r = uncover[a][r];
                g = uncover[a][g];
                b = uncover[a][b];
            }
            r = tinting[0][r];
            g = tinting[1][g];
            b = tinting[2][b];
            if (fa != 0 && a != 0) {
                r = fogR + rest * r / 255;
                g = fogG + rest * g / 255;
                b = fogB + rest * b / 255;
            }
            row[x] = a << 24 | r << 16 | g << 8 | b;
        }
    }
    return true;
}

void SpriteCache::Draw(std::uint64_t key, engine::Vec2 anchor, engine::Vec2 paintedAnchor, DrawList& pending,
                       const std::function<void(DrawList&)>& paint, bool opaque,
                       const std::function<void(SDL_Renderer*)>& under, SDL_Point underSize) {
    // Under fog the piece is the plain one only where it lies wholly outside the fog's rows (its
    // extent is known once it has been painted).
    FogPlace place;
    place.anchorRow = int(std::floor(anchor.y + 0.5f));
    const std::uint64_t plainKey = key;
    // The tint is painted into the piece too (see Paint), so it is part of every key.
    const bool tinted = tint.r != 255 || tint.g != 255 || tint.b != 255;
    const std::uint64_t unfogged = tinted ? SpriteKey(key).Add(tint).value() : key;
    key = unfogged;
    bool mayBeFogged = false, learning = false;
    if (fog && fog->any()) {
        auto ex = extents_.find(plainKey);
        learning = ex == extents_.end();
        mayBeFogged = learning || InFog(place.anchorRow, ex->second);
        if (mayBeFogged) {
            place.fogRow = fog->KeyRow(place.anchorRow);
            key = SpriteKey(plainKey).Add(place.fogRow).Add(fog->fingerprint()).Add(tint).value();
        }
    }
    auto it = entries_.find(key);
    if (it == entries_.end() && shapesFirst && !opaque && !under) {
        // Painted only when asked for again, and a few a frame; until then its shapes go into the
        // caller's batch, in their place.
        const bool again = seen_.count(key) != 0;
        if (!again || paintsThisFrame_ >= kPaintsPerFrame) {
            if (!again) {
                if (seen_.size() > 65536)  // keys of pieces long gone
                    seen_.clear();
                seen_.insert(key);
            }
            const engine::Vec2 offset = pending.offset;
            pending.offset = offset + anchor - paintedAnchor;
            paint(pending);
            pending.offset = offset;
            // Drawn where its copy would have been: what the caller draws next by other means (text,
            // pictures) goes over it.
            pending.Flush(target_);
            ++drawnAsShapes_;
            return;
        }
        seen_.erase(key);
        ++paintsThisFrame_;
    }
    if (it == entries_.end()) {
        // In a batch, from the first piece to paint on: the pieces are painted together at its end (on
        // threads where there are several), and what is drawn meanwhile is kept in order till then.
        if (batch_.open && !opaque && !under && targetIsSoftware_ && DrawList::ownFiller)
            batch_.recording = true;
        Entry e = Paint(paintedAnchor, paint, opaque, under, underSize, mayBeFogged ? &place : nullptr);
        ++painted_;
        if (extents_.size() > 65536)  // keys of pieces long gone; they are learnt again
            extents_.clear();
        extents_[plainKey] = Extent{e.y, e.h};
        if (learning && !e.fogged)
            key = unfogged;  // out of the fog after all: the piece without fog
        it = entries_.find(key);
        if (it != entries_.end()) {
            if (e.texture) {
                if (!batch_.jobs.empty() && batch_.jobs.back().texture == e.texture) {
                    SDL_FreeSurface(batch_.jobs.back().surface);
                    SDL_UnlockTexture(e.texture);
                    batch_.jobs.pop_back();
                    batch_.jobOf.erase(e.texture);
                }
                SDL_DestroyTexture(e.texture);
            }
            recent_.splice(recent_.begin(), recent_, it->second.use);
        } else {
            recent_.push_front(key);
            e.use = recent_.begin();
            bytes_ += e.bytes;
            it = entries_.emplace(key, e).first;
        }
    } else {
        ++copied_;
        recent_.splice(recent_.begin(), recent_, it->second.use);
    }
    const Entry& e = it->second;
    if (!e.texture)
        return;
    const SDL_Rect dst{int(std::floor(anchor.x + 0.5f)) + e.x, int(std::floor(anchor.y + 0.5f)) + e.y, e.w,
                       e.h};
    if (batch_.recording) {
        if (!pending.empty()) {
            batch_.steps.push_back({pending, nullptr, {}, -1});
            pending.Clear();
        }
        const auto job = batch_.jobOf.find(e.texture);
        batch_.steps.push_back({DrawList(), e.texture, dst, job == batch_.jobOf.end() ? -1 : job->second});
        return;
    }
    pending.Flush(target_);
    SDL_SetTextureColorMod(e.texture, 255, 255, 255);  // the tint is in the piece
    SDL_RenderCopy(target_, e.texture, nullptr, &dst);
}

void SpriteCache::BeginBatch(std::function<bool()> threadsMayStart) {
    batch_.open = batching && !shapesFirst;
    batch_.threadsMayStart = std::move(threadsMayStart);
}

void SpriteCache::EndBatch() {
    batch_.open = false;
    if (!batch_.recording)
        return;
    batch_.recording = false;
    // Each piece has pixels of its own and its job holds all it reads, so the pieces are painted side by
    // side on helper threads while this one draws the batch in its order: the caller's shapes (the
    // board, at a level's first frame) straight away, a copy once its piece is done, painting pieces
    // itself while it waits.
    std::vector<Job>& jobs = batch_.jobs;
    const std::size_t n = jobs.size();
    std::unique_ptr<std::atomic<bool>[]> done(new std::atomic<bool>[n]);
    for (std::size_t i = 0; i < n; ++i)
        done[i].store(false, std::memory_order_relaxed);
    std::atomic<std::size_t> next{0};
    auto paintNext = [&jobs, &done, &next, n] {
        const std::size_t i = next.fetch_add(1);
        if (i >= n)
            return false;
        Job& job = jobs[i];
        PaintOn(job.surface, job.entry, false, {}, job.hasPlace ? &job.place : nullptr, false, job.shapes,
                job.tint, job.fog);
        done[i].store(true, std::memory_order_release);
        return true;
    };
    auto helped = [this, &paintNext] {
        while (paintNext())
            paintedByHelpers_.fetch_add(1, std::memory_order_relaxed);
    };
    std::vector<std::thread> helpers;
    struct Joined {
        std::vector<std::thread>& threads;
        ~Joined() {
            for (std::thread& t : threads)
                t.join();
        }
    } joined{helpers};
    // While no thread may start, this one paints; then helpers for what is left.
    if (batch_.threadsMayStart) {
        while (next.load() < n && !batch_.threadsMayStart())
            paintNext();
    }
    const int wanted = std::min(paintThreads - 1, int((n - std::min(n, next.load())) / kJobsPerThread));
    for (int i = 0; i < wanted && engine::kWorkerThreadsAvailable; ++i) {
        try {
            helpers.emplace_back(helped);
        } catch (const std::system_error&) {
            break;  // no thread to be had: the rest is painted here
        }
    }
    std::vector<bool> settled(n, false);
    auto settle = [&](std::size_t i) {
        while (!done[i].load(std::memory_order_acquire)) {
            if (!paintNext())
                std::this_thread::yield();
        }
        if (settled[i])
            return;
        settled[i] = true;
        SDL_FreeSurface(jobs[i].surface);
        SDL_UnlockTexture(jobs[i].texture);
        SDL_SetTextureBlendMode(jobs[i].texture, SDL_BLENDMODE_BLEND);
    };
    for (Step& step : batch_.steps) {
        if (!step.texture) {
            step.shapes.Flush(target_);
            continue;
        }
        if (step.job >= 0)
            settle(std::size_t(step.job));
        SDL_SetTextureColorMod(step.texture, 255, 255, 255);  // the tint is in the piece
        SDL_RenderCopy(target_, step.texture, nullptr, &step.dst);
    }
    for (std::size_t i = 0; i < n; ++i)
        settle(i);
    paintedInBatches_ += n;
    batch_.threadsMayStart = {};
    jobs.clear();
    batch_.jobOf.clear();
    batch_.steps.clear();
}

bool SpriteCache::InFog(int anchorRow, Extent e) const {
    return fog && fog->AnyIn(anchorRow + e.y - 1, anchorRow + e.y + e.h + 1);
}

void SpriteCache::EndFrame() {
    paintsThisFrame_ = 0;
    while (bytes_ > budget_ && !recent_.empty()) {
        const std::uint64_t key = recent_.back();
        recent_.pop_back();
        auto it = entries_.find(key);
        if (it == entries_.end())
            continue;
        if (it->second.texture)
            SDL_DestroyTexture(it->second.texture);
        bytes_ -= it->second.bytes;
        entries_.erase(it);
    }
}

}  // namespace app
