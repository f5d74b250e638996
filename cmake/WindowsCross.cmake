# What a cross-build for Windows takes from the Debian machine it runs on:
# Debian's mingw-w64 zlib, linked in so that the exe needs no DLL; the
# header-only JSON library, copied so that the host's /usr/include stays out
# of the Windows compiler's way; and GoogleTest built from Debian's sources
# with the cross compiler.
set(ZLIB_USE_STATIC_LIBS ON)

set(GLIMPAK_HOST_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
file(COPY /usr/include/nlohmann DESTINATION ${GLIMPAK_HOST_HEADERS})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${GLIMPAK_HOST_HEADERS})

if(BUILD_TESTING)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
    # Newer GoogleTest sources name their targets so themselves.
    if(NOT TARGET GTest::gtest)
        add_library(GTest::gtest ALIAS gtest)
        add_library(GTest::gtest_main ALIAS gtest_main)
    endif()
endif()
