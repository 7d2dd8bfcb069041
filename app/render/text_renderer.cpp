// Font lookup and the texture cache of rendered strings. Sizes are rounded to whole pixels and fonts
// opened per size on first use; the handful of sizes the game uses keeps this small.
#include "app/render/text_renderer.hpp"

#include <cmath>
#include <cstdlib>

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
}

TextRenderer::~TextRenderer() {
    for (auto& [key, e] : cache_)
        SDL_DestroyTexture(e.texture);
    for (auto& [key, f] : fonts_)
        TTF_CloseFont(f);
}

TTF_Font* TextRenderer::Font(int px, FontWeight weight) {
    const auto key = std::make_pair(px, static_cast<int>(weight));
    if (auto it = fonts_.find(key); it != fonts_.end())
        return it->second;
    TTF_Font* f = TTF_OpenFont(files_[static_cast<int>(weight)].c_str(), px);
    if (!f && error_.empty())
        error_ = "cannot open font " + files_[static_cast<int>(weight)].string() + ": " + TTF_GetError();
    if (f)
        TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    fonts_[key] = f;
    return f;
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
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{color.r, color.g, color.b, 255});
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
    TTF_Font* f = ok_ ? Font(std::max(2, int(std::lround(px))), weight) : nullptr;
    int w = 0, h = 0;
    if (f && !text.empty())
        TTF_SizeUTF8(f, text.c_str(), &w, &h);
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
