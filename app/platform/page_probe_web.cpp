// The page asks through one exported function: Module.ccall('catnap_describe_screen', 'string').
#include <emscripten.h>

#include <string>

#include "app/platform/page_probe.hpp"

namespace app {
namespace {
GameApp* gExposed = nullptr;
}  // namespace

void ExposeToPage(GameApp* app) {
    gExposed = app;
}

}  // namespace app

extern "C" EMSCRIPTEN_KEEPALIVE const char* catnap_describe_screen() {
    // Kept until the next question, so the page can copy it out.
    static std::string last;
    last = app::gExposed ? app::DescribeScreen(*app::gExposed) : std::string("null");
    return last.c_str();
}
