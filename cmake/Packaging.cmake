# install rules and packages
include(GNUInstallDirs)

if(TARGET glimpak)
    install(TARGETS glimpak RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES packaging/glimpak.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES assets/glimpak.svg
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endif()
install(TARGETS glimpak-pack RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${GLIMPAK_PACK_MANPAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME glimpak)
set(CPACK_PACKAGE_VENDOR "GLIMPAK")
set(CPACK_PACKAGE_CONTACT "GLIMPAK developers <glimpak@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "image resource packer for MIDP (mobile Java) applications")
set(CPACK_PACKAGE_DESCRIPTION
    "GLIMPAK concatenates PNG and ILBM image files into numbered resource chunks
and writes the Java source fragment that loads them and cuts every image out
with Image.createImage. It comes as a window (glimpak) and as a command-line
tool for build scripts (glimpak-pack).")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
# The libraries the programs link come from the binaries themselves.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(TARGET glimpak)
    # What the window needs beyond its libraries: a Korean font for its
    # captions, and Qt's platform plugins, without which it cannot open.
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-nanum, qt6-qpa-plugins")
endif()
include(CPack)
