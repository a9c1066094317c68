# Warnings for the project's own targets (not for imported ones).
function(zelvane_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor
        -Woverloaded-virtual -Wimplicit-fallthrough)
    # g++ 12 at -O2 reports std::optional members copied after a branch as "may be used
    # uninitialized" where every path sets them (see docs/decisions.md); the sanitized Debug
    # build, which CI runs, keeps the warning.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        target_compile_options(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-Wno-maybe-uninitialized>)
    endif()
    if(ZELVANE_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()
