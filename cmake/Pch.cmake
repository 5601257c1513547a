# Precompiled headers: the heavy headers most source files pull in (fmt, glm, the
# reflection tables; json and GoogleTest in the test programs) are parsed once per target
# instead of once per source file. LINTAS_PCH=OFF builds every file from its own includes alone, which
# is also the way to find a file that forgot an include the precompiled header hid.
option(LINTAS_PCH "Precompile the heavy headers once per target" ON)

# What every target of the game precompiles. The engine headers are named as their users
# include them ("engine/..."), which both the engine's include root and src/ resolve.
# json stays out of the libraries' header: few of their files use it now, and measured on
# g++ 12 a precompiled json costs every file about 0.7 s more than it saves (a game file
# built in 1.0-1.2 s with this header, 1.9 s with json in it, 2.2 s without any). The test
# programs all see json through tests/support/World.h, so theirs holds it.
set(LINTAS_PCH_HEADERS
    <fmt/format.h>
    [["engine/math/Math.h"]]
    [["engine/reflect/Reflect.h"]]
    <algorithm> <functional> <map> <memory> <string> <string_view> <unordered_map> <vector>)
set(LINTAS_PCH_TEST_HEADERS ${LINTAS_PCH_HEADERS} <nlohmann/json.hpp> <gtest/gtest.h> <gmock/gmock.h>)

# ccache caches compiles that use a precompiled header only with these two: without
# `sloppiness` it refuses them (the header's defines and __TIME__ cannot be checked), and
# -fpch-preprocess keeps the #include of the header in the preprocessed text it hashes.
# ccache 4.7 takes its settings from the environment only, so the launcher passes them.
if(LINTAS_PCH AND CMAKE_CXX_COMPILER_LAUNCHER MATCHES "(^|/)ccache$")
    set(CMAKE_CXX_COMPILER_LAUNCHER
        ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
        ${CMAKE_CXX_COMPILER_LAUNCHER})
    add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-fpch-preprocess>)
endif()

# lintas_pch(target [TESTS] [REUSE_FROM other]): precompiles the common headers for `target`,
# or shares those of `other` (a target compiled with the same flags and definitions; only
# worth it for targets of one or two files, which would spend more on their own header than
# they save).
function(lintas_pch target)
    if(NOT LINTAS_PCH)
        return()
    endif()
    cmake_parse_arguments(PCH "TESTS" "REUSE_FROM" "" ${ARGN})
    # g++ 12 warns falsely about memcpy bounds inside std::string concatenation ("\"" + s) at
    # -O2 and up (GCC bugs 105651, 106199, like -Wrestrict in Warnings.cmake). Without a
    # precompiled header these stay quiet because they point into a system header; from a
    # precompiled header g++ 12 loses that exemption and such a line fails the build. A build
    # with LINTAS_PCH=OFF keeps both warnings.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
        target_compile_options(${target} PRIVATE -Wno-stringop-overflow -Wno-array-bounds)
    endif()
    if(PCH_REUSE_FROM)
        target_precompile_headers(${target} REUSE_FROM ${PCH_REUSE_FROM})
    elseif(PCH_TESTS)
        target_precompile_headers(${target} PRIVATE ${LINTAS_PCH_TEST_HEADERS})
    else()
        target_precompile_headers(${target} PRIVATE ${LINTAS_PCH_HEADERS})
    endif()
endfunction()
