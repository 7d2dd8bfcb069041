// Text with SDL2_ttf. Fonts are Debian's DejaVu Sans (regular and bold), found at run time and opened
// ahead, with SDL2_ttf itself (platform/ttf_library.hpp), on a thread of their own; each (text, size, weight,
// colour) is rendered once into a texture and kept while it is drawn, so a label that stays the same costs
// one copy per frame, and each measure is kept too. Without a font the renderer draws nothing and says why.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "app/render/draw_list.hpp"

namespace app {

struct TtfFunctions;

enum class FontWeight { Regular, Bold };

/// Places where fonts-dejavu-core puts its files, most likely first.
std::vector<std::filesystem::path> FontSearchPaths(FontWeight weight);
/// The first existing font file for the weight; empty when none is installed.
std::filesystem::path FindFont(FontWeight weight);

class TextRenderer {
public:
    /// Draws with `renderer`, which may come later (UseRenderer): the fonts start opening at once.
    explicit TextRenderer(SDL_Renderer* renderer);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    /// The renderer the text is drawn with, when it was not there at construction.
    void UseRenderer(SDL_Renderer* renderer) { renderer_ = renderer; }

    /// Whether text can be drawn (waits for the fonts to open); when not, error() says what is missing.
    bool ok() {
        EnsureFaces();
        return ok_ && (faces_[0] || faces_[1]);
    }
    const std::string& error() {
        EnsureFaces();
        return error_;
    }

    /// Size in pixels of `text` at a font height of `px`.
    SDL_Point Measure(const std::string& text, float px, FontWeight weight = FontWeight::Regular);
    /// Draws `text` with its box's anchor (0..1 on each axis, 0.5 centres) at `at`; a soft shadow is
    /// drawn first when `shadow` has alpha. Scale and alpha apply to the whole text.
    void Draw(const std::string& text, engine::Vec2 at, float px, Rgba color,
              FontWeight weight = FontWeight::Regular, engine::Vec2 anchor = {0.5f, 0.5f},
              Rgba shadow = {0, 0, 0, 0}, float scale = 1.0f);
    /// Drops textures not drawn since the last call; call once per frame.
    void EndFrame();
    /// Drops every texture (after the render device was reset they hold nothing); they are made
    /// again as they are drawn.
    void DropTextures();
    /// Texts kept as textures.
    std::size_t cached() const { return cache_.size(); }
    /// True while the opening thread may still be loading SDL2_ttf, when no other thread can start (a
    /// thread's start waits for the loader: docs/performance.md, Start-up). Does not wait.
    bool StillOpening() const { return opening_.joinable() && !opened_.load(std::memory_order_acquire); }

private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        bool used = true;
    };
    using Key = std::tuple<std::string, int, int, Uint32>;
    using MeasureKey = std::tuple<std::string, int, int>;
    /// The face of `weight` at `px`; null when it could not be opened or sized.
    TTF_Font* Font(int px, FontWeight weight);
    /// Loads SDL2_ttf, opens both faces and has FreeType analyse them (on the opening thread where
    /// there is one).
    void OpenFaces();
    /// Waits for OpenFaces (or runs it where there are no threads) and takes its errors.
    void EnsureFaces();
    static constexpr int kOpeningSize = 16;
    Entry* Get(const std::string& text, int px, FontWeight weight, Rgba color);

    SDL_Renderer* renderer_;
    bool ok_ = false;
    std::string error_;
    std::filesystem::path files_[2];
    const TtfFunctions* ttf_ = nullptr;  // SDL2_ttf, loaded with the faces
    bool ttfStarted_ = false;
    TTF_Font* faces_[2] = {nullptr, nullptr};  // by weight
    int faceSizes_[2] = {0, 0};
    std::string faceErrors_[2];
    bool facesOpen_ = false;
    std::thread opening_;
    std::atomic<bool> opened_{false};  // the opening thread is done
    std::map<Key, Entry> cache_;
    std::map<MeasureKey, SDL_Point> measured_;
};

}  // namespace app
