// SDL2_ttf linked into the browser build.
#include "app/platform/ttf_library.hpp"

namespace app {

const TtfFunctions* LoadTtf(std::string&) {
    static const TtfFunctions functions{
        &TTF_Init,           &TTF_Quit,        &TTF_OpenFont, &TTF_CloseFont,
        &TTF_SetFontHinting, &TTF_SetFontSize, &TTF_SizeUTF8, &TTF_RenderUTF8_Blended};
    return &functions;
}

}  // namespace app
