# Helpers that give each layer its own include root.
#
# Code includes headers by layer: #include "engine/scene.hpp", #include "game/rules/cat.hpp".
# A layer's root holds a single link named after the layer, pointing at src/<layer>. A target only
# gets the roots of the layers it links, so an include that points the wrong way is not found.

set(CATNAP_LAYER_ROOT ${CMAKE_BINARY_DIR}/layers)

function(catnap_layer_root layer out_var)
    set(root ${CATNAP_LAYER_ROOT}/${layer})
    if(NOT EXISTS ${root}/${layer})
        file(MAKE_DIRECTORY ${root})
        file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${layer} ${root}/${layer} SYMBOLIC)
    endif()
    set(${out_var} ${root} PARENT_SCOPE)
endfunction()

# catnap_add_layer(layer [EXCLUDE subdirs...] [DEPENDS targets...])
# Builds every .cpp below src/<layer> into a static library named catnap_<layer>, except those below the
# EXCLUDE folders (relative to src/<layer>), which are libraries of their own.
function(catnap_add_layer layer)
    cmake_parse_arguments(ARG "" "" "EXCLUDE;DEPENDS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${layer}/*.cpp)
    foreach(dir ${ARG_EXCLUDE})
        list(FILTER sources EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/src/${layer}/${dir}/")
    endforeach()
    catnap_layer_root(${layer} root)
    if(sources)
        add_library(catnap_${layer} STATIC ${sources})
        target_include_directories(catnap_${layer} PUBLIC ${root})
        target_link_libraries(catnap_${layer} PUBLIC ${ARG_DEPENDS})
    else()
        # A layer without sources yet is headers only.
        add_library(catnap_${layer} INTERFACE)
        target_include_directories(catnap_${layer} INTERFACE ${root})
        target_link_libraries(catnap_${layer} INTERFACE ${ARG_DEPENDS})
    endif()
endfunction()
