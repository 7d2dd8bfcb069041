// The fog's strength per band and per row, and the blend that lays it on colours and pixels.
#include "app/render/fog_rows.hpp"

#include <algorithm>
#include <cmath>

#include "app/render/view.hpp"
#include "engine/render_settings.hpp"

namespace app {

namespace {

constexpr int kBands = 24;

}  // namespace

FogRows FogRows::Of(const engine::RenderSettings* settings, const View& view, int w, int h) {
    FogRows f;
    if (!settings || !settings->fog || settings->fogEndDistance <= settings->fogStartDistance || h <= 0)
        return f;
    const Rgba fog = Rgba::From(settings->fogColor);
    // Sampled down the middle of the view, which a lens shift may put off the screen's middle: the
    // board gets the fog it has when centred, moved with it.
    const float column = float(w) * view.middleX();
    auto amount = [&](float y) {
        engine::Vec3 hit;
        if (!view.GroundPoint({column, y}, hit))
            return 0.0f;
        const float d = glm::distance(hit, view.eye()) - settings->fogPushBack;
        return std::clamp(
            (d - settings->fogStartDistance) / (settings->fogEndDistance - settings->fogStartDistance), 0.0f,
            1.0f);
    };
    f.bands_.resize(kBands + 1);
    for (int i = 0; i <= kBands; ++i)
        f.bands_[i] = fog.WithAlpha(amount(float(h) * float(i) / float(kBands))).a;
    // Bands whose both ends are (nearly) clear are left without fog.
    int first = kBands, last = -1;
    for (int i = 0; i < kBands; ++i) {
        if (f.bands_[i] > 1 || f.bands_[i + 1] > 1) {
            first = std::min(first, i);
            last = i;
        }
    }
    if (last < first)
        return f;
    f.color_ = fog;
    f.bandHeight_ = float(h) / float(kBands);
    f.rowStep_ = std::max(1, h / 240);
    f.first_ = int(std::floor(float(first) * f.bandHeight_));
    f.end_ = std::min(h, int(std::ceil(float(last + 1) * f.bandHeight_)));
    f.rows_.resize(std::size_t(f.end_ - f.first_));
    std::uint64_t print = 1469598103934665603ull;
    auto mix = [&print](std::uint64_t v) { print = (print ^ v) * 1099511628211ull; };
    mix(std::uint64_t(fog.r) | std::uint64_t(fog.g) << 8 | std::uint64_t(fog.b) << 16);
    mix(std::uint64_t(f.first_));
    for (int y = f.first_; y < f.end_; ++y) {
        f.rows_[std::size_t(y - f.first_)] = f.AlphaAt(float(y) + 0.5f);
        mix(f.rows_[std::size_t(y - f.first_)]);
    }
    mix(std::uint64_t(f.end_));
    f.fingerprint_ = print;
    return f;
}

Uint8 FogRows::AlphaAt(float y) const {
    if (!any() || y < float(first_) || y >= float(end_))
        return 0;
    const int i = std::clamp(int(y / bandHeight_), 0, kBands - 1);
    const float t = (y - float(i) * bandHeight_) / bandHeight_;
    return Uint8(std::lround(float(bands_[i]) + (float(bands_[i + 1]) - float(bands_[i])) * t));
}

int FogRows::KeyRow(int row) const {
    const int step = row >= 0 ? row / rowStep_ : -((-row + rowStep_ - 1) / rowStep_);
    return step * rowStep_ + rowStep_ / 2;
}

Rgba FogRows::Over(Rgba c, Uint8 alpha) const {
    if (alpha == 0)
        return c;
    // SDL's blend: the source scaled by its alpha plus the destination by the rest, each truncated.
    const unsigned a = alpha, rest = 255 - alpha;
    auto ch = [a, rest](Uint8 fog, Uint8 under) { return Uint8((fog * a) / 255 + (rest * under) / 255); };
    return {ch(color_.r, c.r), ch(color_.g, c.g), ch(color_.b, c.b), c.a};
}

void FogRows::OverRow(Uint32* pixels, int n, int row) const {
    const Uint8 alpha = RowAlpha(row);
    if (alpha == 0)
        return;
    for (int x = 0; x < n; ++x) {
        const Uint32 p = pixels[x];
        if ((p >> 24) == 0)
            continue;
        const Rgba c = Over({Uint8(p >> 16), Uint8(p >> 8), Uint8(p), 255}, alpha);
        pixels[x] = (p & 0xFF000000u) | Uint32(c.r) << 16 | Uint32(c.g) << 8 | Uint32(c.b);
    }
}

}  // namespace app
