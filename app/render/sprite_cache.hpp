// Pieces of the picture painted once and then copied. Rasterising many small translucent triangles
// is what costs most with SDL's software renderer; a piece that looks the same from frame to frame
// (the board, a crate at rest, a cat in a given pose at a given scale) is painted once into a texture
// and blitted after that. The caller names a piece by a key that holds everything its look depends
// on, and says where its anchor goes; on a miss the painter draws it once into a private list.
//
// The texture is painted with the same shapes as a direct draw, by a filler that gives the pixels
// SDL's software renderer gives (triangle_rasterizer.hpp), onto a transparent surface, then turned from
// the premultiplied result back into plain alpha, so a blit gives the same pixels as drawing the shapes
// there (to rounding, and to the anchor's pixel: a piece lands on whole pixels). On SDL's software
// renderer the surface is the texture's own. Pieces not drawn for a while are dropped once the cache
// holds more than its budget.
//
// The tint is painted into a piece rather than laid on by the blit, so blits go without colour
// modulation. Under fog a piece is painted with the fog of the screen rows it lands on already in
// it, keyed by its row as well; a piece that lies outside the fog's rows keeps its plain key. An
// opaque piece is kept in the window's own pixel format, so its blit is a plain copy.
//
// With shapesFirst (the browser's WebGL renderer) a piece seen for the first time is drawn as its
// shapes, into the caller's batch, and painted only when it is asked for again, in at most
// kPaintsPerFrame pieces a frame: there the shapes cost the processor little, and painting a piece
// does not pay for itself unless it is drawn again. A cat in mid-jump, a crate as it fills, a cat's
// first few frames in a new row or the first frame of a level are drawn as shapes, where they cost a
// texture each before.
#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <list>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "app/render/draw_list.hpp"
#include "app/render/fog_rows.hpp"

namespace app {

/// Builds cache keys: every value the look of a piece depends on goes in.
class SpriteKey {
public:
    explicit SpriteKey(std::uint64_t kind) : hash_(kind * 0x9E3779B97F4A7C15ull) {}
    SpriteKey& Add(std::uint64_t v);
    SpriteKey& Add(int v) { return Add(static_cast<std::uint64_t>(static_cast<std::int64_t>(v))); }
    SpriteKey& Add(bool v) { return Add(std::uint64_t(v ? 1 : 0)); }
    SpriteKey& Add(float v);
    SpriteKey& Add(Rgba c);
    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_;
};

class SpriteCache {
public:
    /// Pieces are blitted onto `target`; `byteBudget` bounds the textures kept.
    explicit SpriteCache(SDL_Renderer* target, std::size_t byteBudget = std::size_t{48} << 20);
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    /// Draws the piece `key` with its anchor at `anchor` (SDL pixels). On a miss `paint` draws the
    /// piece into the list it is given, in its own coordinates, with the anchor at `paintedAnchor`.
    /// `pending` is the caller's batch: it is flushed first so the order of drawing is kept. An
    /// `opaque` piece replaces what is under it (a background). `under`, when given, draws first onto
    /// the piece's own renderer, whose target then spans at least `underSize` from the anchor (for a
    /// background drawn other than by shapes, such as the sky).
    void Draw(std::uint64_t key, engine::Vec2 anchor, engine::Vec2 paintedAnchor, DrawList& pending,
              const std::function<void(DrawList&)>& paint, bool opaque = false,
              const std::function<void(SDL_Renderer*)>& under = {}, SDL_Point underSize = {0, 0});
    /// Pieces painted a frame at most when shapes are drawn for the others.
    static constexpr int kPaintsPerFrame = 8;

    /// Between the two, the pieces to paint are painted together at EndBatch, on up to `paintThreads`
    /// threads (on SDL's software renderer, with the game's filler; elsewhere, and with shapesFirst,
    /// Draw goes on as outside a batch). From the first such piece on, what Draw would draw (the
    /// caller's batch, the copies) is kept and drawn at EndBatch in the same order, so the frame is
    /// the same. The caller draws nothing else in between. Until `threadsMayStart` says yes, the
    /// caller's thread paints alone; the helpers take the rest once it does.
    void BeginBatch(std::function<bool()> threadsMayStart = {});
    void EndBatch();
    /// Off: a batch is drawn piece by piece, as outside one (tests set the two side by side).
    bool batching = true;
    /// Threads that paint a batch, the caller's own among them (1: it alone).
    int paintThreads = 1;
    static constexpr int kMaxPaintThreads = 4;
    /// A helper thread is started for every this many pieces of a batch still to paint.
    static constexpr int kJobsPerThread = 8;
    /// Every piece's colours are multiplied by this (the scene's ambient light); it is painted into
    /// the piece, whose key it joins.
    Rgba tint{255, 255, 255, 255};
    /// Draw a piece as its shapes until it is asked for again (see above); on by default in the
    /// browser build, for WebGL. The caller's batch must carry the same tint and fog.
    bool shapesFirst = false;
    /// The fog over what is drawn, by screen row; null or empty for none.
    const FogRows* fog = nullptr;

    /// The bytes of textures kept; a smaller budget takes effect at the next EndFrame.
    std::size_t budget() const { return budget_; }
    void SetBudget(std::size_t bytes) { budget_ = bytes; }
    /// Drops the least recently drawn pieces while over budget; call once per frame.
    void EndFrame();
    /// Drops every piece (their textures are gone with a reset render device, for one).
    void Clear();

    std::size_t size() const { return entries_.size(); }
    std::size_t bytes() const { return bytes_; }
    /// Pieces painted (misses) and pieces copied (hits) since the cache was made.
    std::uint64_t painted() const { return painted_; }
    std::uint64_t copied() const { return copied_; }
    /// Pieces drawn as their shapes (shapesFirst) since the cache was made.
    std::uint64_t drawnAsShapes() const { return drawnAsShapes_; }
    /// Pieces painted in batches, and of them on helper threads, since the cache was made.
    std::uint64_t paintedInBatches() const { return paintedInBatches_; }
    std::uint64_t paintedByHelpers() const { return paintedByHelpers_.load(); }

private:
    struct Entry {
        SDL_Texture* texture = nullptr;  // null: the piece drew nothing
        int x = 0, y = 0, w = 0, h = 0;  // placement relative to the anchor's pixel
        std::size_t bytes = 0;
        bool fogged = false;  // the fog of its rows is in the texture
        std::list<std::uint64_t>::iterator use;
    };
    /// Where a piece lies around its anchor's pixel, for telling whether fog reaches it.
    struct Extent {
        int y = 0, h = 0;
    };
    /// Where a piece goes under fog: the screen row of its anchor's pixel, and the row whose fog it
    /// is painted with (the same to within a few rows, so that a piece bobbing by a pixel keeps one
    /// texture).
    struct FogPlace {
        int anchorRow = 0, fogRow = 0;
    };
    /// Paints a piece; with `place`, a piece that reaches the fog's rows from there gets the tint and
    /// the fog of the rows it lands on.
    Entry Paint(engine::Vec2 paintedAnchor, const std::function<void(DrawList&)>& paint, bool opaque,
                const std::function<void(SDL_Renderer*)>& under, SDL_Point underSize, const FogPlace* place);
    /// True when fog reaches a piece of this extent with its anchor on `anchorRow` (a row of margin
    /// for the anchor's rounding).
    bool InFog(int anchorRow, Extent e) const;
    /// The format of the target's window (opaque pieces are kept in it), or ARGB8888.
    Uint32 OpaqueFormat() const;
    /// The canvas small pieces are painted on, made on first use; false when it cannot be made.
    bool OpenCanvas();
    /// Clears the piece's pixels on `surface` (unless they are `cleared` already), draws `under` and the
    /// `shapes` there, and makes the result blend like the shapes (with the `tint` and, for a fogged
    /// piece, the fog in it); false when `under` could not be drawn. Reads nothing else, so pieces
    /// can be painted on several threads at once (without `under`).
    static bool PaintOn(SDL_Surface* surface, const Entry& e, bool opaque,
                        const std::function<void(SDL_Renderer*)>& under, const FogPlace* place, bool cleared,
                        const DrawList& shapes, Rgba tint, const FogRows* fogRows);
    /// A piece of a batch waiting to be painted: its texture locked, `surface` over its pixels.
    struct Job {
        SDL_Texture* texture = nullptr;
        SDL_Surface* surface = nullptr;
        Entry entry;
        DrawList shapes;
        bool hasPlace = false;
        FogPlace place;
        Rgba tint;
        const FogRows* fog = nullptr;
    };
    /// What a batch draws, in order: the caller's shapes, or a copy of a piece.
    struct Step {
        DrawList shapes;
        SDL_Texture* texture = nullptr;  // null: the shapes
        SDL_Rect dst{0, 0, 0, 0};
        int job = -1;  // the job painting the texture, if it is waiting
    };
    /// Draws `under` onto a piece's own surface through a software renderer made for it.
    static bool DrawUnder(SDL_Surface* surface, const std::function<void(SDL_Renderer*)>& under,
                          const Entry& e);
    static constexpr int kCanvasSize = 512;

    SDL_Renderer* target_;
    bool targetIsSoftware_ = false;  // SDL's software renderer: textures are surfaces, painted in place
    std::size_t budget_;
    std::size_t bytes_ = 0;
    std::unordered_map<std::uint64_t, Entry> entries_;
    std::list<std::uint64_t> recent_;                    // most recently drawn first
    std::unordered_map<std::uint64_t, Extent> extents_;  // by the key without the fog
    DrawList scratch_;
    SDL_Surface* canvas_ = nullptr;  // ARGB8888, kCanvasSize square
    std::uint64_t painted_ = 0, copied_ = 0, drawnAsShapes_ = 0, paintedInBatches_ = 0;
    std::atomic<std::uint64_t> paintedByHelpers_{0};
    std::unordered_set<std::uint64_t> seen_;  // shapesFirst: keys drawn as shapes, not painted yet
    int paintsThisFrame_ = 0;
    struct {
        bool open = false;       // between BeginBatch and EndBatch
        bool recording = false;  // a piece is waiting: Draw keeps what it draws
        std::function<bool()> threadsMayStart;
        std::vector<Job> jobs;
        std::unordered_map<SDL_Texture*, int> jobOf;
        std::vector<Step> steps;
    } batch_;
};

}  // namespace app
