# What the tests share: the pinned locales, GoogleTest, and the two ways a
# test program is registered. The helpers themselves are in testsupport/.
include(${CMAKE_CURRENT_LIST_DIR}/TestLocales.cmake)
if(NOT TARGET GTest::gtest)
    find_package(GTest REQUIRED)
endif()
include(GoogleTest)

set(GLIMPAK_RUN_UNPRIVILEGED ${PROJECT_SOURCE_DIR}/testsupport/RunUnprivileged.sh)

# The command that starts a test program as an ordinary user (permission
# faults mean nothing to root), with the test locales and, given PACK,
# glimpak-pack copied where that user can reach them.
function(glimpak_unprivileged out_var)
    set(command sh ${GLIMPAK_RUN_UNPRIVILEGED})
    if("PACK" IN_LIST ARGN)
        list(APPEND command --pack $<TARGET_FILE:glimpak-pack>)
    endif()
    list(APPEND command ${GLIMPAK_LOCALE_DIR})
    set(${out_var} "${command}" PARENT_SCOPE)
endfunction()

# A GoogleTest program whose cases become the CTest tests AREA.Suite.Case.
#   glimpak_gtest(TARGET AREA SOURCES... [LIBRARIES...] [PACK] [UNPRIVILEGED])
# PACK: the tests run the built glimpak-pack. UNPRIVILEGED: every case runs
# as an ordinary user.
function(glimpak_gtest target area)
    cmake_parse_arguments(PARSE_ARGV 2 ARG "PACK;UNPRIVILEGED" "" "SOURCES;LIBRARIES")
    add_executable(${target} ${ARG_SOURCES})
    target_link_libraries(${target} PRIVATE ${ARG_LIBRARIES} glimpak_testsupport GTest::gtest_main)
    glimpak_warnings(${target})
    if(ARG_PACK)
        add_dependencies(${target} glimpak-pack)
    endif()
    if(ARG_UNPRIVILEGED)
        set(pack)
        if(ARG_PACK)
            set(pack PACK)
        endif()
        glimpak_unprivileged(wrapper ${pack})
        # GoogleTest's discovery starts the program, and each case, through this.
        set_target_properties(${target} PROPERTIES CROSSCOMPILING_EMULATOR "${wrapper}")
    endif()
    gtest_discover_tests(${target} TEST_PREFIX ${area}. DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 900)
endfunction()

# A Qt Test program of the window, registered as the CTest test NAME and run
# on the offscreen platform, so that it needs no display.
#   glimpak_window_test(TARGET NAME SOURCES... [LIBRARIES...] [UNPRIVILEGED])
# UNPRIVILEGED: run as an ordinary user, which sets its own platform.
function(glimpak_window_test target name)
    cmake_parse_arguments(PARSE_ARGV 2 ARG "UNPRIVILEGED" "" "SOURCES;LIBRARIES")
    add_executable(${target} ${ARG_SOURCES})
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
    target_link_libraries(${target} PRIVATE ${ARG_LIBRARIES} glimpak_uitestsupport)
    glimpak_warnings(${target})
    if(ARG_UNPRIVILEGED)
        glimpak_unprivileged(wrapper)
        add_test(NAME ${name} COMMAND ${wrapper} $<TARGET_FILE:${target}>)
    else()
        add_test(NAME ${name} COMMAND ${target})
        set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
    endif()
    set_tests_properties(${name} PROPERTIES TIMEOUT 120)
endfunction()

# A check through a real X server of its own (tests/x11/lib.sh), given the
# harness's settle tool. The X checks take turns in a few slots, so that at
# any -j only that many servers and windows compete for the processors and a
# slow machine does not run them into their timeouts.
#   glimpak_x11_test(NAME TIMEOUT COMMAND...)
set(GLIMPAK_X11_SLOTS 3)
function(glimpak_x11_test name timeout)
    add_test(NAME ${name} COMMAND ${ARGN})
    get_property(count GLOBAL PROPERTY GLIMPAK_X11_TEST_COUNT)
    if(NOT count)
        set(count 0)
    endif()
    math(EXPR slot "${count} % ${GLIMPAK_X11_SLOTS}")
    math(EXPR count "${count} + 1")
    set_property(GLOBAL PROPERTY GLIMPAK_X11_TEST_COUNT ${count})
    set_tests_properties(${name} PROPERTIES TIMEOUT ${timeout} RESOURCE_LOCK x11.slot${slot}
                         ENVIRONMENT "X11_SETTLE=$<TARGET_FILE:glimpak_x11_settle>")
endfunction()
