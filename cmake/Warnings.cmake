# Warnings and sanitizers are set per target, so that third-party code built
# alongside is left alone.
function(glimpak_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
    if(GLIMPAK_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
        # g++ 12 warns of overlaps inside its own std::string at -O2 and above
        # (GCC bug 105329): kept as a warning, not a failed build.
        if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
            target_compile_options(${target} PRIVATE -Wno-error=restrict)
        endif()
    endif()
    if(GLIMPAK_SANITIZE)
        target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                 -fno-sanitize-recover=undefined)
        target_link_options(${target} PRIVATE -fsanitize=address,undefined)
    endif()
endfunction()
