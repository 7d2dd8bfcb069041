// The desktop has no page: a controller's rumble is all there is.
#include "app/platform/page_vibration.hpp"

namespace app {

bool VibratePage(std::uint32_t) {
    return false;
}

}  // namespace app
