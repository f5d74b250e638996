# The hardening Debian gives its own programs: position-independent
# executables, stack protection, a relocation table made read-only before the
# program runs and, where the compiler has it, stack clash protection; in
# optimized builds also fortified libc calls. (Control-flow protection would
# be lost at the link: Debian 12's own start files are not built for it.)
if(WIN32)
    # mingw-w64's linker marks the exe relocatable (ASLR) and its data not
    # executable (DEP) by itself; relro and glibc's fortification have no
    # counterpart there.
    set(GLIMPAK_HARDENED 0)
    return()
endif()
include(CheckPIESupported)
include(CheckCXXCompilerFlag)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
add_compile_options(-fstack-protector-strong)
add_link_options(LINKER:-z,relro,-z,now)
check_cxx_compiler_flag(-fstack-clash-protection GLIMPAK_HAS_STACK_CLASH_PROTECTION)
if(GLIMPAK_HAS_STACK_CLASH_PROTECTION)
    add_compile_options(-fstack-clash-protection)
endif()

# Fortification needs the optimizer (without it glibc only warns), and the
# sanitizers replace the same libc calls with their own checked ones.
set(GLIMPAK_FORTIFIED_CONFIGS Release,RelWithDebInfo,MinSizeRel)
if(NOT GLIMPAK_SANITIZE AND NOT GLIMPAK_FUZZ)
    add_compile_options($<$<CONFIG:${GLIMPAK_FORTIFIED_CONFIGS}>:-D_FORTIFY_SOURCE=2>)
    # 1 in a build whose programs carry all of it, for the package test.
    set(GLIMPAK_HARDENED $<CONFIG:${GLIMPAK_FORTIFIED_CONFIGS}>)
else()
    set(GLIMPAK_HARDENED 0)
endif()
