# The Windows package: glimpak-pack-<version>-win64.zip with the exe, the
# licence, a short readme for Windows users with CR LF line ends (Notepad),
# the manifest's JSON Schema, and the man page as plain text (Windows has
# no man).
find_program(GLIMPAK_GROFF groff REQUIRED)
set(GLIMPAK_PACK_MANTEXT ${PROJECT_BINARY_DIR}/glimpak-pack.txt)
add_custom_command(
    OUTPUT ${GLIMPAK_PACK_MANTEXT}
    # -k: the page's UTF-8 (its Korean) read as such; -t: its tables laid
    # out; -P-cbou: plain characters, no escape sequences or overstrikes for
    # bold and underline.
    COMMAND ${GLIMPAK_GROFF} -k -t -man -Tutf8 -P-cbou ${PROJECT_SOURCE_DIR}/cli/glimpak-pack.1 > ${GLIMPAK_PACK_MANTEXT}
    DEPENDS ${PROJECT_SOURCE_DIR}/cli/glimpak-pack.1
    VERBATIM)
add_custom_target(glimpak-pack-mantext ALL DEPENDS ${GLIMPAK_PACK_MANTEXT})

set(GLIMPAK_WINDOWS_README ${PROJECT_SOURCE_DIR}/packaging/windows/README.txt)
file(READ ${GLIMPAK_WINDOWS_README} readme)
string(REPLACE "\n" "\r\n" readme "${readme}")
file(WRITE ${PROJECT_BINARY_DIR}/README.txt "${readme}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${GLIMPAK_WINDOWS_README})

install(TARGETS glimpak-pack RUNTIME DESTINATION . COMPONENT pack)
install(FILES ${PROJECT_BINARY_DIR}/README.txt ${PROJECT_SOURCE_DIR}/cli/glimpak-pack.schema.json
        DESTINATION . COMPONENT pack)
install(FILES ${GLIMPAK_PACK_MANTEXT} DESTINATION . COMPONENT pack)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt COMPONENT pack)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME glimpak-pack)
set(CPACK_PACKAGE_VENDOR "GLIMPAK")
set(CPACK_PACKAGE_FILE_NAME glimpak-pack-${PROJECT_VERSION}-win64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_STRIP_FILES ON)
include(CPack)
