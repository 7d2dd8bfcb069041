// The desktop has no page to measure insets on.
#include "app/platform/safe_insets.hpp"

namespace app {

std::optional<SafeInsets> PageSafeInsets(float) {
    return std::nullopt;
}

}  // namespace app
