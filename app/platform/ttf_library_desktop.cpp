// SDL2_ttf opened with dlopen, by the soname its development package links against.
#include <dlfcn.h>

#include "app/platform/ttf_library.hpp"

namespace app {

namespace {

// The first LoadTtf call opens the library and looks up each function by name; its outcome, a full
// table or the failure text, stays in statics that answer later calls.
constexpr const char* kLibrary = "libSDL2_ttf-2.0.so.0";

// F is deduced from the field passed in, so the untyped address from dlsym takes the signature
// declared in TtfFunctions.
template <typename F>
bool Bind(void* library, const char* name, F& f, std::string& error) {
    f = reinterpret_cast<F>(dlsym(library, name));
    if (!f)
        error = std::string("cannot find ") + name + " in " + kLibrary;
    return f != nullptr;
}

}  // namespace

const TtfFunctions* LoadTtf(std::string& error) {
    static TtfFunctions functions;
    static std::string failure;
    static bool tried = false;
    // Set before the attempt, so a failed load is not tried again: later calls give the same text.
    if (!tried) {
        tried = true;
        void* library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            const char* why = dlerror();
            failure = std::string("cannot load ") + kLibrary + " (install the package libsdl2-ttf-2.0-0)" +
                      (why ? std::string(": ") + why : std::string());
        } else {
            // Filled aside and copied only when complete: a name missing halfway leaves
            // functions.Init null, which the check below takes as failure. The && chain stops at
            // the first missing name, so that is the one reported.
            TtfFunctions f;
            const bool ok = Bind(library, "TTF_Init", f.Init, failure) &&
                            Bind(library, "TTF_Quit", f.Quit, failure) &&
                            Bind(library, "TTF_OpenFont", f.OpenFont, failure) &&
                            Bind(library, "TTF_CloseFont", f.CloseFont, failure) &&
                            Bind(library, "TTF_SetFontHinting", f.SetFontHinting, failure) &&
                            Bind(library, "TTF_SetFontSize", f.SetFontSize, failure) &&
                            Bind(library, "TTF_SizeUTF8", f.SizeUTF8, failure) &&
                            Bind(library, "TTF_RenderUTF8_Blended", f.RenderUTF8_Blended, failure);
            if (ok)
                functions = f;
        }
    }
    if (!functions.Init) {
        error = failure;
        return nullptr;
    }
    return &functions;
}

}  // namespace app
