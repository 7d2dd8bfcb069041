// A fixed-size two-dimensional array addressed [x][y]: the first index counts along world x (columns),
// the second along world z (rows). The board's cells and the navigation nodes both live in one.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace game {

template <class T>
class Grid2D {
public:
    Grid2D() = default;
    /// A width by height array of value-initialised elements; negative sizes count as 0.
    Grid2D(int width, int height)
        : width_(width > 0 && height > 0 ? width : 0),
          height_(width > 0 && height > 0 ? height : 0),
          data_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_)) {}

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return data_.empty(); }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    /// Column x; index it with y. Columns are stored one after the other.
    std::span<T> operator[](int x) { return {data_.data() + Offset(x), static_cast<std::size_t>(height_)}; }
    std::span<const T> operator[](int x) const {
        return {data_.data() + Offset(x), static_cast<std::size_t>(height_)};
    }

    /// Position of element [x][y] in the flat storage, x * height + y.
    std::size_t FlatIndex(int x, int y) const { return Offset(x) + static_cast<std::size_t>(y); }

    /// Every element, column by column.
    std::vector<T>& elements() { return data_; }
    const std::vector<T>& elements() const { return data_; }

private:
    std::size_t Offset(int x) const {
        return static_cast<std::size_t>(x) * static_cast<std::size_t>(height_);
    }

    int width_ = 0;
    int height_ = 0;
    std::vector<T> data_;
};

}  // namespace game
