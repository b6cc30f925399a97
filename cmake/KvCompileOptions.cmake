# Every first-party target is compiled in batches of source files (unity build): most files are
# small and include the same engine, library and GoogleTest headers, and the code is built three
# times (native, sanitizers, WebAssembly). Names private to a file (anonymous namespaces, statics)
# must therefore be unique across the files of one target.
option(KV_UNITY_BUILD "Compile each first-party target's sources in batches" ON)
set(KV_UNITY_BUILD_BATCH_SIZE 16 CACHE STRING "Source files per batch in the unity build")

# kv_target_defaults(target): the warning, sanitizer and batching settings every first-party target
# shares.
function(kv_target_defaults target)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ${KV_UNITY_BUILD}
                                               UNITY_BUILD_BATCH_SIZE ${KV_UNITY_BUILD_BATCH_SIZE})
    if(MSVC)
        return()
    endif()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
    if(KV_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        # g++ 12's object-size warnings misfire on inlined std::vector and std::string code at -O2
        # and above (false positives known in that release): they stay off rather than fail
        # optimised builds.
        target_compile_options(${target} PRIVATE -Wno-stringop-overflow -Wno-stringop-overread
                                                 -Wno-array-bounds -Wno-free-nonheap-object)
        # A unity batch includes the .cpp files, so g++ takes a lambda held across a co_await (a
        # Blend step in a routine's frame) for a header type with a member of no linkage; no
        # real header is involved and the warning says nothing we can act on.
        target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
    if(EMSCRIPTEN)
        # Emscripten 3.1.6's clang 14 flags every coroutine body that goes through libc++ 13's
        # <experimental/coroutine> (the only one it has, picked by engine/core/Coroutine.h) as
        # deprecated; the warning says nothing we can act on. It also takes a routine that starts
        # a fresh copy of itself after a wait for a function calling itself without end.
        target_compile_options(${target} PRIVATE -Wno-deprecated-experimental-coroutine -Wno-infinite-recursion)
    endif()
    if(KV_SANITIZE)
        target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                 -fno-sanitize-recover=undefined)
        target_link_options(${target} PRIVATE -fsanitize=address,undefined)
    endif()
endfunction()
