// Loaded into both programs of the start-up benchmark (LD_PRELOAD): it passes SDL_RenderPresent on to
// SDL and, once the first present has returned, writes the monotonic clock's time in nanoseconds to
// the file named by CATNAP_FIRST_PRESENT_FILE. The game and the bare program get the same probe, so
// the time to the first frame is measured alike for both, apart from what each does before it quits.
#include <SDL.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {
// Plain globals, no guarded statics: the probe must not bring the C++ runtime into the bare program.
using Present = void (*)(SDL_Renderer*);
Present real = nullptr;
bool told = false;
}  // namespace

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
    if (!real)
        real = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
    if (real)
        real(renderer);
    if (told)
        return;
    told = true;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const char* file = std::getenv("CATNAP_FIRST_PRESENT_FILE");
    if (!file)
        return;
    if (std::FILE* out = std::fopen(file, "w")) {
        std::fprintf(out, "%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
        std::fclose(out);
    }
}
