# The tests pin the locales they use instead of relying on the build machine's:
# they are compiled here from glibc's locale sources into the build tree and
# found through LOCPATH, which the test programs set themselves.
set(GLIMPAK_LOCALE_DIR "${CMAKE_BINARY_DIR}/locales")
set(GLIMPAK_TEST_LOCALES en_US ko_KR de_DE)
file(MAKE_DIRECTORY "${GLIMPAK_LOCALE_DIR}")
foreach(locale IN LISTS GLIMPAK_TEST_LOCALES)
    set(target_dir "${GLIMPAK_LOCALE_DIR}/${locale}.UTF-8")
    if(NOT EXISTS "${target_dir}/LC_COLLATE")
        execute_process(
            COMMAND localedef --no-archive -i ${locale} -f UTF-8 "${target_dir}"
            RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
        if(NOT EXISTS "${target_dir}/LC_COLLATE")
            message(WARNING "Could not compile the test locale ${locale}.UTF-8 (localedef: ${result}); "
                            "the tests that need it will fail")
        endif()
    endif()
endforeach()
