# Warnings for the project's own targets (not for imported ones).
function(zelvane_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor
        -Woverloaded-virtual -Wimplicit-fallthrough)
    if(ZELVANE_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()
