// The desktop has no page to answer.
#include "app/platform/page_probe.hpp"

namespace app {

void ExposeToPage(GameApp*) {}

}  // namespace app
