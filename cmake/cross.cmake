# The game for a handheld (tools/cross/build.sh configures this with one of
# cmake/toolchains/): the same sources, built by Debian's cross compiler on
# the sysroot of tools/cross/sysroot.sh, with the pictures, icon and sounds
# that a native build's generators made (SPARKWIRE_NATIVE_BUILD): those are
# the reference, and drawing them on the target would not give the same
# bytes. The run folder is laid out as on a device: the game, its font and
# sounds, and libs.ARCH/ with the libraries it brings.
#
# Programs of this build run on this machine under qemu-user through
# ${CMAKE_BINARY_DIR}/emulated/PROGRAM, with the sysroot's glibc and SDL 2
# standing in for a device's firmware.

set(SPARKWIRE_NATIVE_BUILD "${CMAKE_SOURCE_DIR}/build" CACHE PATH
    "Native build tree whose generated pictures and sounds the cross build uses")
set(SPARKWIRE_SOURCES "${SPARKWIRE_NATIVE_BUILD}/cross/sources" CACHE PATH
    "Debian's source packages of the libraries the cross build compiles (tools/sources/fetch.sh)")
# Kept for tools/cross/portmaster.py, which packs this build.
set(SPARKWIRE_DEVICE_ARCH ${SPARKWIRE_DEVICE_ARCH} CACHE INTERNAL "The architecture's name on a device")
find_program(PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH)
find_program(PYTHON3 python3 REQUIRED)
find_program(QEMU ${SPARKWIRE_QEMU} REQUIRED)

set(NATIVE_GENERATED ${SPARKWIRE_NATIVE_BUILD}/generated)
set(NATIVE_RUN ${SPARKWIRE_NATIVE_BUILD}/run)
set(RUN_DIR ${CMAKE_BINARY_DIR}/run)
set(LIBS_DIR ${RUN_DIR}/libs.${SPARKWIRE_DEVICE_ARCH})
set(FONT_SOURCE /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
file(MAKE_DIRECTORY ${LIBS_DIR} ${RUN_DIR}/sounds)

# What this build makes must not depend on where it is made: no path into
# the build tree or the source tree in the programs and libraries it ships.
# The libraries are found beside the program ($ORIGIN), as on a device, and
# file names the compiler keeps are given fixed names (the last that
# matches wins, so the folders inside others come last).
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)
add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}=sparkwire
                    -ffile-prefix-map=${SPARKWIRE_NATIVE_BUILD}=native
                    -ffile-prefix-map=${SPARKWIRE_SOURCES}=sources
                    -ffile-prefix-map=${CMAKE_BINARY_DIR}=cross)

include(cmake/cross-libraries.cmake)

# --- the run folder's data, as the native build made it ---
set(RUN_DATA ${RUN_DIR}/font.ttf ${RUN_DIR}/font-licence.txt)
add_custom_command(
  OUTPUT ${RUN_DIR}/font.ttf ${RUN_DIR}/font-licence.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${FONT_SOURCE} ${RUN_DIR}/font.ttf
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/assets/font-licence.txt ${RUN_DIR}/font-licence.txt
  DEPENDS ${FONT_SOURCE} ${CMAKE_SOURCE_DIR}/assets/font-licence.txt)
include(cmake/sound-names.cmake)
foreach(name ${SOUND_NAMES})
  add_custom_command(
    OUTPUT ${RUN_DIR}/sounds/${name}.wav
    COMMAND ${CMAKE_COMMAND} -E copy ${NATIVE_RUN}/sounds/${name}.wav ${RUN_DIR}/sounds/${name}.wav
    DEPENDS ${NATIVE_RUN}/sounds/${name}.wav)
  list(APPEND RUN_DATA ${RUN_DIR}/sounds/${name}.wav)
endforeach()
add_custom_target(run-data ALL DEPENDS ${RUN_DATA})

# --- the game: everything but main in one library, as natively ---
include(cmake/core-sources.cmake)
sparkwire_core_sources(CORE_SOURCES desktop)
add_library(sparkwire-core STATIC ${CORE_SOURCES} ${NATIVE_GENERATED}/embedded_images.cpp
            ${NATIVE_GENERATED}/embedded_icon.cpp)
target_include_directories(sparkwire-core PUBLIC src)
target_link_libraries(sparkwire-core PUBLIC sdl12 SDL_mixer SDL_ttf ${CMAKE_DL_LIBS})
# The C++ and GCC runtime are the firmware's (libstdc++.so.6, libgcc_s.so.1):
# the sysroot's GCC 10 runtime is linked against, and the suite checks that
# the program asks no more of it than the oldest firmware's GCC 9 runtime
# has. SDL_ttf's FreeType is found beside it when linking.
target_link_options(sparkwire-core PUBLIC -Wl,-rpath-link,${LIBS_DIR})
add_dependencies(sparkwire-core freetype)

add_executable(sparkwire src/app/main.cpp)
target_link_libraries(sparkwire PRIVATE sparkwire-core)

file(GLOB REPLAY_SOURCES CONFIGURE_DEPENDS tools/replay/*.cpp)
add_executable(sparkwire-replay ${REPLAY_SOURCES})
target_include_directories(sparkwire-replay PRIVATE tools/replay)
target_link_libraries(sparkwire-replay PRIVATE sparkwire-core)

set_target_properties(sparkwire sparkwire-replay PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${RUN_DIR})
add_dependencies(sparkwire run-data)
add_dependencies(sparkwire-replay run-data)

# --- running them here, under qemu-user ---
# emulated/firmware runs any program of this architecture with the sysroot's
# loader, glibc and SDL 2 in the firmware's part, after the libraries the
# caller's LD_LIBRARY_PATH names (as the launch script names the game's own);
# emulated/sparkwire and emulated/sparkwire-replay run this build's programs
# with this build's libraries.
set(SYSROOT_LIBS ${CMAKE_SYSROOT}/lib/${SPARKWIRE_TARGET_TRIPLET}:${CMAKE_SYSROOT}/usr/lib/${SPARKWIRE_TARGET_TRIPLET})
set(FIRMWARE ${CMAKE_BINARY_DIR}/emulated/firmware)
file(CONFIGURE OUTPUT ${FIRMWARE} CONTENT [=[
#!/bin/sh
# Runs a program built for @SPARKWIRE_DEVICE_ARCH@ under qemu-user, the sysroot standing in for the firmware.
exec "@QEMU@" -L "@CMAKE_SYSROOT@" -E "LD_LIBRARY_PATH=${LD_LIBRARY_PATH:+$LD_LIBRARY_PATH:}@SYSROOT_LIBS@" "$@"
]=] @ONLY)
foreach(program sparkwire sparkwire-replay)
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/emulated/${program} CONTENT [=[
#!/bin/sh
# @program@ of the @SPARKWIRE_DEVICE_ARCH@ build, with its libraries, under qemu-user.
LD_LIBRARY_PATH="@LIBS_DIR@" exec "@FIRMWARE@" "@RUN_DIR@/@program@" "$@"
]=] @ONLY)
endforeach()
foreach(script firmware sparkwire sparkwire-replay)
  file(CHMOD ${CMAKE_BINARY_DIR}/emulated/${script}
       PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endforeach()
