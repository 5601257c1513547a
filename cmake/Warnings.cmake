# Our own code builds clean with these; third-party headers come in as system headers.
function(lintas_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        # -Wrestrict: g++ 12 reports false overlaps in std::string concatenation at -O2 and up
        # (GCC bug 105651); it has found nothing real here.
        target_compile_options(${target} PRIVATE -Werror -Wno-restrict)
    endif()
    # Clang builds only the fuzz targets: its extra warnings are shown, the g++ build is the gate.
endfunction()
