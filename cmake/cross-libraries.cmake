# The libraries a handheld build ships with, in LIBS_DIR: a handheld's
# firmware has SDL 2, glibc and little else, and Debian's SDL_mixer would
# bring a long chain of music libraries the game never plays. Defines the
# targets sdl12, SDL_mixer, SDL_ttf and freetype for the game to link.
#
# - libSDL-1.2.so.0: Debian 12's sdl12-compat (SDL 1.2 on top of the
#   firmware's SDL 2), made to load on glibc older than the 2.34 it was
#   built for (tools/cross/elf_versions.py relax-dl).
# - libSDL_mixer-1.2.so.0: built here from Debian's source, with WAV support
#   alone: the game's sounds are WAV files.
# - libSDL_ttf-2.0.so.0: Debian 11's build.
# - libfreetype.so.6: built here from Debian 12's source, the same FreeType
#   the desktop game draws its text with, so the text is the same pixels on
#   every device; TrueType support alone.

enable_language(C)
set(DEBIAN_LIBS ${CMAKE_SYSROOT}/usr/lib/${SPARKWIRE_TARGET_TRIPLET})
find_program(PATCHELF patchelf REQUIRED)

add_custom_command(
  OUTPUT ${LIBS_DIR}/libSDL-1.2.so.0
  COMMAND ${PYTHON3} ${CMAKE_SOURCE_DIR}/tools/cross/elf_versions.py relax-dl
          ${DEBIAN_LIBS}/sdl12-compat/libSDL-1.2.so.0 ${LIBS_DIR}/libSDL-1.2.so.0
  COMMAND ${PATCHELF} --add-needed libdl.so.2 ${LIBS_DIR}/libSDL-1.2.so.0
  DEPENDS ${DEBIAN_LIBS}/sdl12-compat/libSDL-1.2.so.0 ${CMAKE_SOURCE_DIR}/tools/cross/elf_versions.py
  COMMENT "Making sdl12-compat load on glibc 2.31")
add_custom_command(
  OUTPUT ${LIBS_DIR}/libSDL_ttf-2.0.so.0
  COMMAND ${CMAKE_COMMAND} -E copy ${DEBIAN_LIBS}/libSDL_ttf-2.0.so.0 ${LIBS_DIR}/libSDL_ttf-2.0.so.0
  DEPENDS ${DEBIAN_LIBS}/libSDL_ttf-2.0.so.0)
add_custom_target(debian-libraries
  DEPENDS ${LIBS_DIR}/libSDL-1.2.so.0 ${LIBS_DIR}/libSDL_ttf-2.0.so.0)

add_library(sdl12 SHARED IMPORTED)
set_target_properties(sdl12 PROPERTIES IMPORTED_LOCATION ${LIBS_DIR}/libSDL-1.2.so.0
  INTERFACE_INCLUDE_DIRECTORIES ${CMAKE_SYSROOT}/usr/include/SDL)
add_dependencies(sdl12 debian-libraries)
add_library(SDL_ttf SHARED IMPORTED)
set_target_properties(SDL_ttf PROPERTIES IMPORTED_LOCATION ${LIBS_DIR}/libSDL_ttf-2.0.so.0)
add_dependencies(SDL_ttf debian-libraries)

# A library named by its soname alone, as the loader looks for it.
function(name_by_soname target soname)
  set_target_properties(${target} PROPERTIES PREFIX "" OUTPUT_NAME ${soname} SUFFIX ""
    NO_SONAME ON LIBRARY_OUTPUT_DIRECTORY ${LIBS_DIR} C_VISIBILITY_PRESET hidden)
  target_link_options(${target} PRIVATE -Wl,-soname,${soname} -Wl,--as-needed)
endfunction()

include(cmake/small-libraries.cmake)
add_truetype_freetype(freetype SHARED ${CMAKE_SYSROOT}/usr/src/freetype)
name_by_soname(freetype libfreetype.so.6)

set(MIXER_SOURCE ${CMAKE_SYSROOT}/usr/src/sdl-mixer1.2)
configure_file(${MIXER_SOURCE}/SDL_mixer.h ${CMAKE_BINARY_DIR}/include/SDL_mixer.h COPYONLY)
add_wav_sdl_mixer(SDL_mixer SHARED ${MIXER_SOURCE})
target_include_directories(SDL_mixer PUBLIC ${CMAKE_BINARY_DIR}/include)
target_link_libraries(SDL_mixer PRIVATE sdl12)
name_by_soname(SDL_mixer libSDL_mixer-1.2.so.0)
set_target_properties(SDL_mixer PROPERTIES C_VISIBILITY_PRESET default)
