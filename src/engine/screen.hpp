// The screen of one runtime: size in pixels, pixel density and the safe area (the part clear of
// cut-outs and system bars). The front end sets it when the window opens or changes; the camera and the
// UI layer read it. Until then it is a 1080 x 1920 portrait phone screen with no cut-outs.
#pragma once

#include <optional>

#include "engine/rect.hpp"

namespace engine {

class Screen {
public:
    int width() const { return width_; }
    int height() const { return height_; }
    /// Dots per inch; 0 when the platform doesn't say.
    float dpi() const { return dpi_; }
    /// Safe area in pixels, origin at the lower-left corner like the UI anchors.
    Rect safeArea() const { return safeArea_.value_or(Rect{0, 0, float(width_), float(height_)}); }
    float aspect() const { return height_ > 0 ? float(width_) / float(height_) : 1.0f; }

    /// New size; the safe area becomes the whole screen unless one is given. Sizes below 1 become 1.
    void SetSize(int width, int height, std::optional<Rect> safeArea = std::nullopt) {
        width_ = width < 1 ? 1 : width;
        height_ = height < 1 ? 1 : height;
        safeArea_ = safeArea;
    }
    void SetSafeArea(Rect safeArea) { safeArea_ = safeArea; }
    void SetDpi(float dpi) { dpi_ = dpi; }

private:
    int width_ = 1080;
    int height_ = 1920;
    float dpi_ = 0;
    std::optional<Rect> safeArea_;  // unset: the whole screen, whatever its size
};

}  // namespace engine
