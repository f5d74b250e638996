# Warnings and sanitizers are set per target, so that third-party code built
# alongside is left alone.
function(glimpak_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
    if(GLIMPAK_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
    if(GLIMPAK_SANITIZE)
        target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                 -fno-sanitize-recover=undefined)
        target_link_options(${target} PRIVATE -fsanitize=address,undefined)
    endif()
endfunction()
