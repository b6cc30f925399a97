# Header-only libraries from Debian's packages. Emscripten has its own sysroot and must not see
# all of /usr/include, so the web build gets a folder of links to just these libraries.
if(EMSCRIPTEN)
    set(_kv_shim ${CMAKE_BINARY_DIR}/include-shim)
    file(MAKE_DIRECTORY ${_kv_shim})
    foreach(_lib glm nlohmann stb)
        if(NOT EXISTS ${_kv_shim}/${_lib})
            file(CREATE_LINK /usr/include/${_lib} ${_kv_shim}/${_lib} SYMBOLIC)
        endif()
    endforeach()
    set(KV_THIRD_PARTY_INCLUDE ${_kv_shim})
else()
    set(KV_THIRD_PARTY_INCLUDE /usr/include)
endif()

add_library(kv_third_party INTERFACE)
target_include_directories(kv_third_party SYSTEM INTERFACE ${KV_THIRD_PARTY_INCLUDE} ${KV_THIRD_PARTY_INCLUDE}/stb)
target_compile_definitions(kv_third_party INTERFACE GLM_ENABLE_EXPERIMENTAL)

# kv_add_subdirectories(): adds every immediate subfolder that has a CMakeLists.txt, in name order,
# so a new module only needs its own folder.
function(kv_add_subdirectories)
    file(GLOB _children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
    list(SORT _children)
    foreach(_child ${_children})
        if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${_child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${_child}/CMakeLists.txt)
            add_subdirectory(${_child})
        endif()
    endforeach()
endfunction()
