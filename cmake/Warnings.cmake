# Our own code builds clean with these; third-party headers come in as system headers.
function(lintas_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror)
endfunction()
