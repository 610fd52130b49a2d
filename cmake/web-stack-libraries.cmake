# The desktop's own libraries, compiled for the browser by emscripten from
# Debian's source packages (pinned in tools/sources/pins), in this build
# tree: SDL 2 on its emscripten back end, sdl12-compat (the SDL 1.2 API the
# game is written against) over it, SDL_ttf 2.0 on FreeType, and SDL_mixer
# 1.2 for the WAV files. Their few changes are the patch files in
# tools/web/stack/patches/, each saying why. Defines sdl12-headers (the
# SDL 1.2, SDL_ttf and SDL_mixer headers, to compile the game against) and
# sdl12 (all of it, for a program to link).
#
# A web page has no shared libraries, so everything is linked into the one
# program: SDL 2's public functions take the "_REAL" names of its dynamic API,
# leaving SDL 1.2's names to the compatibility layer, which finds SDL 2's in
# a table (tools/web/stack/linked_sdl2.c) instead of with dlsym.

enable_language(C)
include(ExternalProject)
include(cmake/small-libraries.cmake)

set(WEB_STACK_PACKAGES libsdl2 sdl12-compat sdl-ttf2.0 sdl-mixer1.2 freetype)
set(WEB_STACK_SOURCES ${CMAKE_BINARY_DIR}/patched)
set(WEB_STACK_PREFIX ${CMAKE_BINARY_DIR}/prefix)

# Fetched and patched when the tree is configured, and again whenever a pin
# or a patch changes.
execute_process(
  COMMAND ${CMAKE_SOURCE_DIR}/tools/web/stack/sources.sh ${CMAKE_BINARY_DIR} ${WEB_STACK_PACKAGES}
  RESULT_VARIABLE sources_result)
if(NOT sources_result EQUAL 0)
  message(FATAL_ERROR "The web page's libraries could not be fetched (tools/web/stack/sources.sh)")
endif()
file(GLOB_RECURSE WEB_STACK_PATCHES ${CMAKE_SOURCE_DIR}/tools/web/stack/patches/*.patch)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/tools/sources/pins ${CMAKE_SOURCE_DIR}/tools/sources/fetch.sh
  ${CMAKE_SOURCE_DIR}/tools/web/stack/sources.sh ${WEB_STACK_PATCHES})

# --- SDL 2, by its own CMake build ---
# Only what the game uses: video, software rendering, audio, events, timers
# and pads (the emscripten back end, and the dummy drivers that a program run
# by node uses); OpenGL, haptic feedback, sensors, power, locale, the file
# system's places and the other platform extras are left out. Without threads, as a page
# without cross-origin isolation must be.
ExternalProject_Add(sdl2-build
  SOURCE_DIR ${WEB_STACK_SOURCES}/libsdl2
  BINARY_DIR ${CMAKE_BINARY_DIR}/sdl2
  INSTALL_DIR ${WEB_STACK_PREFIX}
  DOWNLOAD_COMMAND ""
  CMAKE_ARGS
    -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE}
    -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_INSTALL_PREFIX=<INSTALL_DIR>
    # SDL's switches of its own (SDL_internal.h): no YUV pictures, which the
    # game has none of; and no table-driven 16-bit to 32-bit blitter, which
    # widens green one short of the exact widening a desktop's display gives
    # the same picture (the title would differ from the native game's in
    # nearly 4000 pixels), so the exact, general one is used.
    "-DCMAKE_C_FLAGS=-DSDL_PUBLIC_API_REAL_NAMES -DSDL_HAVE_YUV=0 -DSDL_HAVE_BLIT_N_RGB565=0"
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON
    -DSDL_PTHREADS=OFF -DSDL_CCACHE=OFF
    -DSDL_HAPTIC=OFF -DSDL_POWER=OFF -DSDL_SENSOR=OFF -DSDL_LOCALE=OFF -DSDL_MISC=OFF
    -DSDL_FILESYSTEM=OFF -DSDL_DISKAUDIO=OFF -DSDL_OFFSCREEN=OFF
    # SDL's own conversions between the Unicode forms and Latin-1, not the C
    # library's iconv(), whose tables for the East Asian encodings would be
    # 150 KB of the page, gzipped, that nothing of the game's ever uses.
    -DSDL_SYSTEM_ICONV=OFF
    # The picture reaches the page's canvas through SDL's software renderer,
    # a 2D canvas: no WebGL.
    -DSDL_OPENGL=OFF -DSDL_OPENGLES=OFF
  # Its own build decides what changed.
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${WEB_STACK_PREFIX}/lib/libSDL2.a)
ExternalProject_Add_StepDependencies(sdl2-build configure ${WEB_STACK_SOURCES}/libsdl2/.patched)
file(MAKE_DIRECTORY ${WEB_STACK_PREFIX}/include/SDL2 ${CMAKE_BINARY_DIR}/include)
add_library(sdl2 STATIC IMPORTED)
set_target_properties(sdl2 PROPERTIES IMPORTED_LOCATION ${WEB_STACK_PREFIX}/lib/libSDL2.a)
add_dependencies(sdl2 sdl2-build)

# --- sdl12-compat, with SDL 2 linked in ---
# Only the layer itself is compiled against SDL 2's headers, and waits for
# SDL 2's build; everything else is compiled against SDL 1.2's headers
# (sdl12-headers) meanwhile, and the programs link the libraries (sdl12).
set(COMPAT_SOURCE ${WEB_STACK_SOURCES}/sdl12-compat)
add_library(sdl12-headers INTERFACE)
target_include_directories(sdl12-headers INTERFACE ${COMPAT_SOURCE}/include/SDL
                           ${CMAKE_BINARY_DIR}/include)
add_library(sdl12-compat STATIC ${COMPAT_SOURCE}/src/SDL12_compat.c
            ${CMAKE_SOURCE_DIR}/tools/web/stack/linked_sdl2.c)
target_include_directories(sdl12-compat PRIVATE ${WEB_STACK_PREFIX}/include/SDL2 ${COMPAT_SOURCE}/src)
target_compile_definitions(sdl12-compat PRIVATE SDL12COMPAT_LINKED_SDL2 _REENTRANT)
set_source_files_properties(${COMPAT_SOURCE}/src/SDL12_compat.c PROPERTIES COMPILE_OPTIONS -w)
add_dependencies(sdl12-compat sdl2-build)

# --- FreeType, SDL_ttf and SDL_mixer ---
set(FREETYPE_SOURCE ${WEB_STACK_SOURCES}/freetype)
add_truetype_freetype(freetype STATIC ${FREETYPE_SOURCE})

set(TTF_SOURCE ${WEB_STACK_SOURCES}/sdl-ttf2.0)
configure_file(${TTF_SOURCE}/SDL_ttf.h ${CMAKE_BINARY_DIR}/include/SDL_ttf.h COPYONLY)
add_library(SDL_ttf STATIC ${TTF_SOURCE}/SDL_ttf.c)
target_include_directories(SDL_ttf PRIVATE ${FREETYPE_SOURCE}/include)
target_compile_options(SDL_ttf PRIVATE -w)
target_link_libraries(SDL_ttf PRIVATE sdl12-headers)

set(MIXER_SOURCE ${WEB_STACK_SOURCES}/sdl-mixer1.2)
configure_file(${MIXER_SOURCE}/SDL_mixer.h ${CMAKE_BINARY_DIR}/include/SDL_mixer.h COPYONLY)
add_wav_sdl_mixer(SDL_mixer STATIC ${MIXER_SOURCE})
target_link_libraries(SDL_mixer PRIVATE sdl12-headers)

# What a program of the game links: the headers, and the libraries in their
# order of use.
add_library(sdl12 INTERFACE)
target_link_libraries(sdl12 INTERFACE sdl12-headers SDL_ttf SDL_mixer freetype sdl12-compat sdl2)
# All of them, built alone: they need nothing of a native build.
add_custom_target(web-libraries)
add_dependencies(web-libraries sdl2-build sdl12-compat SDL_ttf SDL_mixer freetype)
