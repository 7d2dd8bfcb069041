// Font lookup, the two faces and the caches of measured and rendered strings. Sizes are rounded to whole
// pixels. Each weight is one face whose size is set as asked: FreeType's light hinting analyses a face
// once (which characters it has, the heights of its letters), and a face per size would repeat that
// for every size. The faces are opened, and that analysis done, on a thread of their own while the
// window opens and the game starts, since it is most of what the first frame's text costs.
#include "app/render/text_renderer.hpp"

#include <cmath>
#include <cstdlib>

#include "app/platform/ttf_library.hpp"
#include "engine/worker_threads.hpp"

namespace app {

std::vector<std::filesystem::path> FontSearchPaths(FontWeight weight) {
    const char* file = weight == FontWeight::Bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    std::vector<std::filesystem::path> out;
    if (const char* dir = std::getenv("CATNAP_FONT_DIR"); dir && *dir)
        out.push_back(std::filesystem::path(dir) / file);
    out.push_back(std::filesystem::path("/usr/share/fonts/truetype/dejavu") / file);
    out.push_back(std::filesystem::path("/usr/share/fonts/dejavu") / file);
    out.push_back(std::filesystem::path("/usr/local/share/fonts") / file);
    return out;
}

std::filesystem::path FindFont(FontWeight weight) {
    std::error_code ec;
    for (const auto& p : FontSearchPaths(weight)) {
        if (std::filesystem::is_regular_file(p, ec))
            return p;
    }
    return {};
}

TextRenderer::TextRenderer(SDL_Renderer* renderer) : renderer_(renderer) {
    files_[0] = FindFont(FontWeight::Regular);
    files_[1] = FindFont(FontWeight::Bold);
    if (files_[0].empty() && files_[1].empty()) {
        std::string where;
        for (const auto& p : FontSearchPaths(FontWeight::Regular))
            where += "\n  " + p.string();
        error_ = "no font found (install the package fonts-dejavu-core); looked for:" + where;
        return;
    }
    // One weight stands in for the other when only one is installed.
    if (files_[0].empty())
        files_[0] = files_[1];
    if (files_[1].empty())
        files_[1] = files_[0];
    ok_ = true;
    // Nothing else calls SDL_ttf until the faces are taken (Face joins the thread first).
    if constexpr (engine::kWorkerThreadsAvailable)
        opening_ = std::thread([this] {
            OpenFaces();
            opened_.store(true, std::memory_order_release);
        });
}

TextRenderer::~TextRenderer() {
    if (opening_.joinable())
        opening_.join();
    for (auto& [key, e] : cache_)
        SDL_DestroyTexture(e.texture);
    for (TTF_Font* f : faces_) {
        if (f)
            ttf_->CloseFont(f);
    }
    if (ttfStarted_)
        ttf_->Quit();
}

void TextRenderer::OpenFaces() {
    // SDL2_ttf itself first: loading it is most of this thread's time.
    ttf_ = LoadTtf(faceErrors_[0]);
    if (!ttf_)
        return;
    if (ttf_->Init() != 0) {
        faceErrors_[0] = std::string("cannot start SDL_ttf: ") + TTF_GetError();
        return;
    }
    ttfStarted_ = true;
    for (int w = 0; w < 2; ++w) {
        faces_[w] = ttf_->OpenFont(files_[w].c_str(), kOpeningSize);
        faceSizes_[w] = kOpeningSize;
        if (!faces_[w]) {
            faceErrors_[w] = "cannot open font " + files_[w].string() + ": " + TTF_GetError();
            continue;
        }
        ttf_->SetFontHinting(faces_[w], TTF_HINTING_LIGHT);
        // Measuring loads glyphs, which is when the face is analysed.
        int width = 0, height = 0;
        ttf_->SizeUTF8(faces_[w], "0", &width, &height);
    }
}

void TextRenderer::EnsureFaces() {
    if (facesOpen_ || !ok_)
        return;
    if (opening_.joinable())
        opening_.join();
    else
        OpenFaces();
    facesOpen_ = true;
    for (const std::string& e : faceErrors_) {
        if (!e.empty() && error_.empty())
            error_ = e;
    }
}

TTF_Font* TextRenderer::Font(int px, FontWeight weight) {
    EnsureFaces();
    const int w = static_cast<int>(weight);
    TTF_Font* f = faces_[w];
    if (f && faceSizes_[w] != px && ttf_->SetFontSize(f, px) == 0)
        faceSizes_[w] = px;
    return f && faceSizes_[w] == px ? f : nullptr;
}

TextRenderer::Entry* TextRenderer::Get(const std::string& text, int px, FontWeight weight, Rgba color) {
    if (!ok_ || text.empty() || px < 2)
        return nullptr;
    const Uint32 rgba = (Uint32(color.r) << 24) | (Uint32(color.g) << 16) | (Uint32(color.b) << 8) | 255u;
    Key key{text, px, static_cast<int>(weight), rgba};
    if (auto it = cache_.find(key); it != cache_.end()) {
        it->second.used = true;
        return &it->second;
    }
    TTF_Font* f = Font(px, weight);
    if (!f)
        return nullptr;
    SDL_Surface* s = ttf_->RenderUTF8_Blended(f, text.c_str(), SDL_Color{color.r, color.g, color.b, 255});
    if (!s)
        return nullptr;
    Entry e;
    e.texture = SDL_CreateTextureFromSurface(renderer_, s);
    e.w = s->w;
    e.h = s->h;
    SDL_FreeSurface(s);
    if (!e.texture)
        return nullptr;
    SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    return &cache_.emplace(std::move(key), e).first->second;
}

SDL_Point TextRenderer::Measure(const std::string& text, float px, FontWeight weight) {
    if (!ok_ || text.empty())
        return {0, 0};
    const int size = std::max(2, int(std::lround(px)));
    MeasureKey key{text, size, static_cast<int>(weight)};
    if (auto it = measured_.find(key); it != measured_.end())
        return it->second;
    TTF_Font* f = Font(size, weight);
    int w = 0, h = 0;
    if (f)
        ttf_->SizeUTF8(f, text.c_str(), &w, &h);
    if (measured_.size() > 1024)  // strings long gone
        measured_.clear();
    measured_.emplace(std::move(key), SDL_Point{w, h});
    return {w, h};
}

void TextRenderer::Draw(const std::string& text, engine::Vec2 at, float px, Rgba color, FontWeight weight,
                        engine::Vec2 anchor, Rgba shadow, float scale) {
    if (scale <= 0.01f || color.a == 0)
        return;
    const int size = std::max(2, int(std::lround(px)));
    auto blit = [&](Entry* e, engine::Vec2 offset, Uint8 alpha) {
        if (!e)
            return;
        const float w = e->w * scale, h = e->h * scale;
        SDL_FRect dst{at.x - w * anchor.x + offset.x, at.y - h * anchor.y + offset.y, w, h};
        SDL_SetTextureAlphaMod(e->texture, alpha);
        SDL_RenderCopyF(renderer_, e->texture, nullptr, &dst);
    };
    if (shadow.a > 0) {
        const float d = std::max(1.0f, px * 0.06f);
        blit(Get(text, size, weight, shadow), {0, d}, shadow.a);
    }
    blit(Get(text, size, weight, color), {0, 0}, color.a);
}

void TextRenderer::EndFrame() {
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (!it->second.used) {
            SDL_DestroyTexture(it->second.texture);
            it = cache_.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
}

void TextRenderer::DropTextures() {
    for (auto& [key, e] : cache_)
        SDL_DestroyTexture(e.texture);
    cache_.clear();
}

}  // namespace app
