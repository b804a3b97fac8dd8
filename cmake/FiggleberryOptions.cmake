# Build hygiene for every target of the project, in one place.
function(figgleberry_set_options target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion)
    if(FIGGLEBERRY_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
    if(FIGGLEBERRY_SANITIZE)
        target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                 -fno-sanitize-recover=undefined)
        target_link_options(${target} PRIVATE -fsanitize=address,undefined)
    endif()
endfunction()
