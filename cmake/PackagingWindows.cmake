# The Windows package: glimpak-pack-<version>-win64.zip with the exe, the
# licence and the man page as plain text (Windows has no man).
find_program(GLIMPAK_GROFF groff REQUIRED)
set(GLIMPAK_PACK_MANTEXT ${PROJECT_BINARY_DIR}/glimpak-pack.txt)
add_custom_command(
    OUTPUT ${GLIMPAK_PACK_MANTEXT}
    # -P-cbou: plain characters, no escape sequences or overstrikes for bold
    # and underline.
    COMMAND ${GLIMPAK_GROFF} -man -Tutf8 -P-cbou ${PROJECT_SOURCE_DIR}/cli/glimpak-pack.1 > ${GLIMPAK_PACK_MANTEXT}
    DEPENDS ${PROJECT_SOURCE_DIR}/cli/glimpak-pack.1
    VERBATIM)
add_custom_target(glimpak-pack-mantext ALL DEPENDS ${GLIMPAK_PACK_MANTEXT})

install(TARGETS glimpak-pack RUNTIME DESTINATION . COMPONENT pack)
install(FILES ${GLIMPAK_PACK_MANTEXT} DESTINATION . COMPONENT pack)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt COMPONENT pack)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME glimpak-pack)
set(CPACK_PACKAGE_VENDOR "GLIMPAK")
set(CPACK_PACKAGE_FILE_NAME glimpak-pack-${PROJECT_VERSION}-win64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_STRIP_FILES ON)
include(CPack)
