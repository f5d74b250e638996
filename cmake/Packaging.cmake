# Install rules and the two Debian packages, one per install component:
#   pack    -> glimpak-pack: the command line and its man page, for build
#              servers; it needs nothing but the C++ runtime.
#   window  -> glimpak: the window, its man page, .desktop file, icon and
#              AppStream metainfo; it depends on glimpak-pack.
include(GNUInstallDirs)

set(GLIMPAK_MAINTAINER "GLIMPAK maintainers <maintainers@users.noreply.c-seed-31b1ab4b.example>")
set(GLIMPAK_APPSTREAM_ID example.c_seed_31b1ab4b.glimpak)

glimpak_gzip(${PROJECT_SOURCE_DIR}/packaging/changelog ${PROJECT_BINARY_DIR}/changelog.gz)
set(GLIMPAK_GZIPPED ${PROJECT_BINARY_DIR}/changelog.gz)

# Each package carries its own copyright and changelog, as Debian requires.
function(glimpak_package_docs component package)
    install(FILES packaging/copyright ${PROJECT_BINARY_DIR}/changelog.gz
            DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package} COMPONENT ${component})
endfunction()

# CPack's strip leaves the compiler's name and version in the .comment
# section, which Debian's own packages go without.
# Further arguments go to install(TARGETS), such as EXPORT.
function(glimpak_install_program target component)
    install(TARGETS ${target} ${ARGN} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT ${component})
    install(CODE "if(CMAKE_INSTALL_DO_STRIP)
            execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${target}\"
                COMMAND_ERROR_IS_FATAL ANY)
        endif()" COMPONENT ${component})
endfunction()

glimpak_install_program(glimpak-pack pack EXPORT GLIMPAKTargets)
install(FILES ${GLIMPAK_PACK_MANPAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT pack)
# The form of --plan --format=json and --manifest, for tools that read them.
install(FILES cli/glimpak-pack.schema.json DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/glimpak-pack
        COMPONENT pack)
# Where bash-completion looks for a command's completion when it is first typed.
if(GLIMPAK_PACK_COMPLETION)
    install(FILES ${GLIMPAK_PACK_COMPLETION} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/bash-completion/completions
            RENAME glimpak-pack COMPONENT pack)
endif()
# The game's build: <glimpak:pack> for Ant, find_package(GLIMPAK) for CMake.
install(FILES packaging/ant/glimpak.xml DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/glimpak-pack/ant
        COMPONENT pack)
include(CMakePackageConfigHelpers)
set(GLIMPAK_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/GLIMPAK)
install(EXPORT GLIMPAKTargets NAMESPACE GLIMPAK:: DESTINATION ${GLIMPAK_CMAKE_DIR} COMPONENT pack)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/GLIMPAKConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES packaging/cmake/GLIMPAKConfig.cmake packaging/cmake/GLIMPAKImages.cmake
              ${PROJECT_BINARY_DIR}/GLIMPAKConfigVersion.cmake
        DESTINATION ${GLIMPAK_CMAKE_DIR} COMPONENT pack)
glimpak_package_docs(pack glimpak-pack)
set(GLIMPAK_COMPONENTS pack)

if(TARGET glimpak)
    glimpak_gzip(${PROJECT_SOURCE_DIR}/packaging/glimpak.1 ${PROJECT_BINARY_DIR}/glimpak.1.gz)
    list(APPEND GLIMPAK_GZIPPED ${PROJECT_BINARY_DIR}/glimpak.1.gz)
    glimpak_install_program(glimpak window)
    install(FILES ${PROJECT_BINARY_DIR}/glimpak.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
            COMPONENT window)
    install(FILES packaging/glimpak.desktop DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications
            COMPONENT window)
    install(FILES assets/glimpak.svg DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/apps
            COMPONENT window)
    install(FILES packaging/${GLIMPAK_APPSTREAM_ID}.metainfo.xml
            DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo COMPONENT window)
    glimpak_package_docs(window glimpak)
    list(APPEND GLIMPAK_COMPONENTS window)
    if(BUILD_TESTING)
        add_subdirectory(tests/desktop)
    endif()
endif()
add_custom_target(glimpak-gzipped ALL DEPENDS ${GLIMPAK_GZIPPED})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME glimpak)
set(CPACK_PACKAGE_VENDOR "GLIMPAK")
set(CPACK_PACKAGE_CONTACT "${GLIMPAK_MAINTAINER}")
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENTS_ALL ${GLIMPAK_COMPONENTS})
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# No Homepage field, as the metainfo names none: GLIMPAK has no site of its
# own to point at.
# The libraries the programs link come from the binaries themselves.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

set(CPACK_DEBIAN_PACK_PACKAGE_NAME glimpak-pack)
set(CPACK_COMPONENT_PACK_DESCRIPTION
    "image resource packer for MIDP (mobile Java) applications, command line
glimpak-pack concatenates PNG and ILBM image files into numbered resource
chunks and writes the Java source fragment that loads them and cuts every
image out with Image.createImage. It is made for build scripts: it writes
exactly the bytes the GLIMPAK window writes, and needs no display. An Ant
task and a CMake package (find_package(GLIMPAK)) come with it.")

set(CPACK_DEBIAN_WINDOW_PACKAGE_NAME glimpak)
set(CPACK_COMPONENT_WINDOW_DESCRIPTION
    "image resource packer for MIDP (mobile Java) applications, window
GLIMPAK concatenates PNG and ILBM image files into numbered resource chunks
and writes the Java source fragment that loads them and cuts every image out
with Image.createImage. In its window the images of a source folder are
gathered into a mix list and packed with one button.")
# Beyond its libraries the window needs a Korean font for its captions, and
# Qt's platform plugins, without which it cannot open; the command line of
# the same version comes with it.
set(CPACK_DEBIAN_WINDOW_PACKAGE_DEPENDS
    "glimpak-pack (= ${PROJECT_VERSION}), fonts-nanum, qt6-qpa-plugins")
include(CPack)
