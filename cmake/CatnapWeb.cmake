# The browser build (emcmake cmake): where its libraries come from and how the page's program links.
#
# The libraries are Debian's sources built by scripts/build-web-deps into one prefix (passed as
# CATNAP_WEB_DEPS); sound goes through emscripten's OpenAL on Web Audio. The game data and the fonts
# are packed into one preloaded file system image beside the .wasm, read before main() runs.

if(NOT CATNAP_WEB_DEPS)
    message(FATAL_ERROR "the browser build needs -DCATNAP_WEB_DEPS=<prefix of scripts/build-web-deps>")
endif()
list(PREPEND CMAKE_PREFIX_PATH ${CATNAP_WEB_DEPS})
list(PREPEND CMAKE_FIND_ROOT_PATH ${CATNAP_WEB_DEPS})

# Emscripten's OpenAL is a JavaScript library: its headers are in the system root, the library is a
# flag. Emscripten's own FindOpenAL would add its unconfigured header folder ahead of the system root
# (which breaks <emscripten.h>), so it is told OpenAL is found already.
set(OPENAL_FOUND TRUE)
set(OPENAL_LIBRARY "-lopenal")
set(OPENAL_INCLUDE_DIR "")

# Sound files are Ogg Vorbis here, read with libvorbisfile alone (libsndfile would bring its other
# codecs and its encoders along); static, so its libraries link with it, in this order. The desktop
# build's pkg-config target name is kept.
add_library(PkgConfig::VORBISFILE INTERFACE IMPORTED)
target_include_directories(PkgConfig::VORBISFILE SYSTEM INTERFACE ${CATNAP_WEB_DEPS}/include)
foreach(lib vorbisfile vorbis ogg)
    if(NOT EXISTS ${CATNAP_WEB_DEPS}/lib/lib${lib}.a)
        message(FATAL_ERROR "${CATNAP_WEB_DEPS}/lib/lib${lib}.a is missing: run scripts/build-web-deps")
    endif()
    target_link_libraries(PkgConfig::VORBISFILE INTERFACE ${CATNAP_WEB_DEPS}/lib/lib${lib}.a)
endforeach()

# The data the page's program reads, as it lies in the browser's virtual file system.
set(CATNAP_ASSETS_DIR /assets)
set(CATNAP_WEB_FONTS_DIR /usr/share/fonts/truetype/dejavu)

# The static SDL libraries under the names the desktop build links.
function(catnap_web_alias name static)
    if(NOT TARGET ${name} AND TARGET ${static})
        add_library(${name} INTERFACE IMPORTED)
        target_link_libraries(${name} INTERFACE ${static})
    endif()
endfunction()

# Standard headers this emscripten's C++ library lacks.
include_directories(SYSTEM ${CMAKE_CURRENT_LIST_DIR}/web-include)

# The game's code throws and catches (command line, JSON); WebAssembly exceptions keep that cheap.
add_compile_options(-fwasm-exceptions)
# This compiler (clang 14) warns where the desktop's does not: the path search's deliberate
# branch-free '&', and the coroutine names that come through the <coroutine> stand-in above.
add_compile_options(-Wno-bitwise-instead-of-logical -Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions)

# Link flags of the page's program: catnap.js + catnap.wasm + catnap.data, driven by web/index.html.
# No threads (the page is served without cross-origin isolation), memory grows on demand, the data
# folder lives on IndexedDB (platform/browser_storage.js), sound on Web Audio through OpenAL.
function(catnap_web_program target)
    set(pre_js ${CMAKE_SOURCE_DIR}/app/platform/browser_storage.js)
    set(fonts_dir ${CATNAP_WEB_HOST_FONTS_DIR})
    if(NOT fonts_dir)
        set(fonts_dir /usr/share/fonts/truetype/dejavu)
    endif()
    # scripts/build-web hands a copy of assets/ with smaller sound files; assets/ itself does too.
    set(assets_dir ${CATNAP_WEB_ASSETS_SOURCE})
    if(NOT assets_dir)
        set(assets_dir ${CMAKE_SOURCE_DIR}/assets)
    endif()
    # The packed data is made at link time, so a changed asset relinks.
    file(GLOB_RECURSE asset_files CONFIGURE_DEPENDS ${assets_dir}/*)
    set_target_properties(${target} PROPERTIES SUFFIX ".js"
        LINK_DEPENDS "${pre_js};${asset_files};${fonts_dir}/DejaVuSans.ttf;${fonts_dir}/DejaVuSans-Bold.ttf")
    target_link_options(${target} PRIVATE
        -sENVIRONMENT=web
        -sALLOW_MEMORY_GROWTH=1
        -sINITIAL_MEMORY=64MB
        -sEXIT_RUNTIME=0
        -sUSE_SDL=0
        # The whole program, libraries included, optimised for size at link time; the smaller allocator.
        $<$<CONFIG:MinSizeRel>:-Oz>
        -sMALLOC=emmalloc
        "-sEXPORTED_RUNTIME_METHODS=[ccall,FS]"
        -lidbfs.js
        -lopenal
        --pre-js=${pre_js}
        "SHELL:--preload-file ${assets_dir}@${CATNAP_ASSETS_DIR}"
        "SHELL:--preload-file ${fonts_dir}/DejaVuSans.ttf@${CATNAP_WEB_FONTS_DIR}/DejaVuSans.ttf"
        "SHELL:--preload-file ${fonts_dir}/DejaVuSans-Bold.ttf@${CATNAP_WEB_FONTS_DIR}/DejaVuSans-Bold.ttf")
endfunction()

# SDL2_image is built on its own stb/miniz PNG code here, but its CMake package still looks for libpng
# whenever PNG is on; an empty stand-in stops that search.
if(NOT TARGET PNG::PNG)
    add_library(PNG::PNG INTERFACE IMPORTED)
endif()
