// The game's colours in one place: sky, board, crates, the cat kinds and the UI. Soft, warm and
// readable; each cat kind also has a symbol so colour is never the only cue.
#pragma once

#include <string>

#include "app/render/draw_list.hpp"
#include "content/level_data.hpp"

namespace engine {
struct RenderSettings;
}

namespace app {

struct SkyColors {
    Rgba top, middle, bottom;
};

/// The background for a scene's render settings (its sky material and fog); a soft morning gradient
/// when there are none or the sky is unknown.
SkyColors SkyFor(const engine::RenderSettings* settings);
/// The look of a sky material named in the lighting presets, or null when the app does not know it.
const SkyColors* KnownSky(const std::string& material);

/// Number of cat kinds with a look of their own, as many as a level may hold; other IDs wrap around.
inline constexpr int kKindStyleCount = content::kCatKinds;

enum class KindSymbol { Circle, Triangle, Square, Star, Heart, Diamond, Moon, Drop, Cross, Hexagon };

struct CatKindStyle {
    Rgba fur;
    Rgba accent;  ///< belly, muzzle and inner ears
    KindSymbol symbol;
    const char* name;
};

/// Style of a cat ID (1-based kinds; other values wrap around the table).
const CatKindStyle& KindStyle(int catId);

namespace palette {
inline constexpr Rgba kGrassLight{172, 214, 140, 255};
inline constexpr Rgba kGrassDark{150, 199, 122, 255};
inline constexpr Rgba kRock{150, 150, 158, 255};
inline constexpr Rgba kWall{206, 170, 128, 255};
inline constexpr Rgba kCardboard{214, 164, 102, 255};
inline constexpr Rgba kCardboardDark{176, 124, 70, 255};
inline constexpr Rgba kTape{236, 214, 170, 255};
inline constexpr Rgba kShadow{40, 50, 30, 70};
inline constexpr Rgba kSelection{255, 236, 120, 255};
inline constexpr Rgba kPath{255, 255, 255, 215};
inline constexpr Rgba kHint{255, 214, 40, 255};
inline constexpr Rgba kHintEdge{70, 40, 20, 255};
inline constexpr Rgba kTag{255, 252, 244, 255};
inline constexpr Rgba kCollar{206, 58, 64, 255};
inline constexpr Rgba kInk{62, 48, 44, 255};
inline constexpr Rgba kPanel{255, 250, 240, 240};
inline constexpr Rgba kButton{255, 170, 80, 255};
inline constexpr Rgba kWarning{255, 214, 120, 245};
inline constexpr Rgba kError{240, 120, 110, 245};
}  // namespace palette

}  // namespace app
