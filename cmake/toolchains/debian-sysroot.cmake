# What the handheld toolchains share: Debian's cross compiler for
# SPARKWIRE_TARGET_TRIPLET, compiling and linking against the sysroot that
# tools/cross/sysroot.sh prepares (SPARKWIRE_SYSROOT): Debian 11's glibc 2.31
# and GCC 10 runtime, old enough that what the game asks of them, the suite
# checks, the oldest firmware PortMaster runs on has too (ArkOS: glibc 2.30,
# GCC 9's runtime).
#
# Debian's cross compilers search their own copy of the newest glibc and GCC
# runtime (/usr/TRIPLET, /usr/lib/gcc-cross) before any sysroot, and code
# built against those would need a newer glibc than the devices have. So the
# standard include folders are replaced outright (-nostdinc), and the
# sysroot's start files and libraries are searched first (-B, -L). Only the
# compiler's own built-in headers come from the compiler.

set(CMAKE_SYSTEM_NAME Linux)
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES SPARKWIRE_SYSROOT)
if(NOT SPARKWIRE_SYSROOT)
  message(FATAL_ERROR "SPARKWIRE_SYSROOT is not set: tools/cross/build.sh prepares and names it")
endif()
if(NOT EXISTS ${SPARKWIRE_SYSROOT}/.prepared)
  message(FATAL_ERROR "${SPARKWIRE_SYSROOT} is not a prepared sysroot (tools/cross/sysroot.sh)")
endif()

set(triplet ${SPARKWIRE_TARGET_TRIPLET})
set(CMAKE_SYSROOT ${SPARKWIRE_SYSROOT})
set(CMAKE_C_COMPILER ${triplet}-gcc)
set(CMAKE_CXX_COMPILER ${triplet}-g++)
set(CMAKE_FIND_ROOT_PATH ${SPARKWIRE_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

execute_process(COMMAND ${triplet}-gcc -print-file-name=include
                OUTPUT_VARIABLE compiler_include OUTPUT_STRIP_TRAILING_WHITESPACE)
set(sysroot ${SPARKWIRE_SYSROOT})
set(gcc_runtime ${sysroot}/usr/lib/gcc/${triplet}/10)
set(c_includes "-nostdinc -isystem ${compiler_include} -isystem ${sysroot}/usr/include/${triplet} -isystem ${sysroot}/usr/include")
set(cxx_includes "-nostdinc -isystem ${sysroot}/usr/include/c++/10 -isystem ${sysroot}/usr/include/${triplet}/c++/10 -isystem ${sysroot}/usr/include/c++/10/backward -isystem ${compiler_include} -isystem ${sysroot}/usr/include/${triplet} -isystem ${sysroot}/usr/include")
set(CMAKE_C_FLAGS_INIT "${c_includes}")
set(CMAKE_CXX_FLAGS_INIT "${cxx_includes}")
set(link_flags "-B${gcc_runtime}/ -B${sysroot}/usr/lib/${triplet}/ -L${gcc_runtime} -L${sysroot}/lib/${triplet} -L${sysroot}/usr/lib/${triplet}")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${link_flags}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${link_flags}")
