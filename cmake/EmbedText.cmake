# Text files built into the programs, so that glimpak-pack stays one file
# that needs nothing beside it. glimpak_embed_text(target FILE NAME) makes
# FILE, relative to the current source folder, the header
# generated/<that folder>/FILE.h declaring
#     inline constexpr std::string_view NAME
# with the file's bytes, remade whenever the file changes.
# Run with -P, the same script writes one such header: -DIN= -DOUT= -DNAME=.

function(glimpak_embed_text target file name)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    set(out ${CMAKE_BINARY_DIR}/generated/${folder}/${file}.h)
    add_custom_command(OUTPUT ${out}
        COMMAND ${CMAKE_COMMAND} -DIN=${CMAKE_CURRENT_SOURCE_DIR}/${file} -DOUT=${out} -DNAME=${name}
                -P ${PROJECT_SOURCE_DIR}/cmake/EmbedText.cmake
        DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${file} ${PROJECT_SOURCE_DIR}/cmake/EmbedText.cmake
        COMMENT "Embedding ${file}"
        VERBATIM)
    target_sources(${target} PRIVATE ${out})
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND IN)
    file(READ ${IN} bytes HEX)
    string(LENGTH "${bytes}" digits)
    math(EXPR length "${digits} / 2")
    # Every byte as an escape, 32 to a line: the text needs no quoting rules.
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" escaped "${bytes}")
    string(REGEX REPLACE "((\\\\x[0-9a-f][0-9a-f]){32})" "\\1\"\n    \"" escaped "${escaped}")
    get_filename_component(source ${IN} NAME)
    file(WRITE ${OUT}.new
        "// Made from ${source} at build time; edit that file instead.\n"
        "#pragma once\n\n#include <string_view>\n\n"
        "inline constexpr std::string_view ${NAME}{\n    \"${escaped}\",\n    ${length}};\n")
    file(COPY_FILE ${OUT}.new ${OUT} ONLY_IF_DIFFERENT)
    file(REMOVE ${OUT}.new)
endif()
