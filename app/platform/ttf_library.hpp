// SDL2_ttf's functions as the text renderer calls them. On the desktop the library is opened at run
// time (dlopen), on the text renderer's own thread, so that it and what it brings (FreeType, HarfBuzz,
// GLib and five more) load while the window opens instead of before main(); the browser build links it
// in. The functions keep SDL2_ttf's own signatures.
#pragma once

#include <SDL_ttf.h>

#include <string>

namespace app {

struct TtfFunctions {
    decltype(&TTF_Init) Init = nullptr;
    decltype(&TTF_Quit) Quit = nullptr;
    decltype(&TTF_OpenFont) OpenFont = nullptr;
    decltype(&TTF_CloseFont) CloseFont = nullptr;
    decltype(&TTF_SetFontHinting) SetFontHinting = nullptr;
    decltype(&TTF_SetFontSize) SetFontSize = nullptr;
    decltype(&TTF_SizeUTF8) SizeUTF8 = nullptr;
    decltype(&TTF_RenderUTF8_Blended) RenderUTF8_Blended = nullptr;
};

/// SDL2_ttf's functions, the library loaded on the first call (from one thread at a time); null with
/// `error` saying why when it cannot be loaded.
const TtfFunctions* LoadTtf(std::string& error);

}  // namespace app
