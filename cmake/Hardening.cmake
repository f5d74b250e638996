# The hardening Debian gives its own programs: position-independent
# executables, fortified libc calls, stack protection, and a relocation table
# made read-only before the program runs; where the compiler has it, also
# stack clash protection. (Control-flow protection would be lost at the link:
# Debian 12's own start files are not built for it.) The sanitizer and fuzzer
# builds bring their own instrumentation and are left without it.
if(NOT GLIMPAK_SANITIZE AND NOT GLIMPAK_FUZZ)
    include(CheckPIESupported)
    include(CheckCXXCompilerFlag)
    check_pie_supported()
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
    add_compile_options(-fstack-protector-strong)
    # Fortification needs the optimizer; without it glibc only warns.
    add_compile_options($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-D_FORTIFY_SOURCE=2>)
    add_link_options(LINKER:-z,relro,-z,now)
    check_cxx_compiler_flag(-fstack-clash-protection GLIMPAK_HAS_STACK_CLASH_PROTECTION)
    if(GLIMPAK_HAS_STACK_CLASH_PROTECTION)
        add_compile_options(-fstack-clash-protection)
    endif()
endif()
