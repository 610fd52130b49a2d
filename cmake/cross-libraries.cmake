# The libraries a handheld build ships with, in LIBS_DIR: a handheld's
# firmware has SDL 2, glibc, the C++ runtime and little else, and Debian's
# SDL_mixer would bring a long chain of music libraries the game never plays.
# Defines the targets sdl12, SDL_mixer, SDL_ttf and freetype for the game to
# link.
#
# - libSDL-1.2.so.0: sdl12-compat (SDL 1.2 on top of the firmware's SDL 2),
#   built here from Debian's source against the sysroot's SDL 2 headers.
# - libSDL_mixer-1.2.so.0: built here from Debian's source, with WAV support
#   alone: the game's sounds are WAV files.
# - libSDL_ttf-2.0.so.0: Debian 11's build.
# - libfreetype.so.6: built here from Debian 12's source, the same FreeType
#   the desktop game draws its text with, so the text is the same pixels on
#   every device; TrueType support alone.
#
# The sources are Debian's source packages at their pins, unpacked by
# tools/sources/fetch.sh into SPARKWIRE_SOURCES (tools/cross/sysroot.sh
# fetches them).

enable_language(C)
set(DEBIAN_LIBS ${CMAKE_SYSROOT}/usr/lib/${SPARKWIRE_TARGET_TRIPLET})

add_custom_command(
  OUTPUT ${LIBS_DIR}/libSDL_ttf-2.0.so.0
  COMMAND ${CMAKE_COMMAND} -E copy ${DEBIAN_LIBS}/libSDL_ttf-2.0.so.0 ${LIBS_DIR}/libSDL_ttf-2.0.so.0
  DEPENDS ${DEBIAN_LIBS}/libSDL_ttf-2.0.so.0)
add_custom_target(debian-libraries DEPENDS ${LIBS_DIR}/libSDL_ttf-2.0.so.0)
add_library(SDL_ttf SHARED IMPORTED)
set_target_properties(SDL_ttf PROPERTIES IMPORTED_LOCATION ${LIBS_DIR}/libSDL_ttf-2.0.so.0
  INTERFACE_INCLUDE_DIRECTORIES ${CMAKE_SYSROOT}/usr/include/SDL)
add_dependencies(SDL_ttf debian-libraries)

# A library named by its soname alone, as the loader looks for it.
function(name_by_soname target soname)
  set_target_properties(${target} PROPERTIES PREFIX "" OUTPUT_NAME ${soname} SUFFIX ""
    NO_SONAME ON LIBRARY_OUTPUT_DIRECTORY ${LIBS_DIR} C_VISIBILITY_PRESET hidden)
  target_link_options(${target} PRIVATE -Wl,-soname,${soname} -Wl,--as-needed)
endfunction()

set(SDL12_SOURCE ${SPARKWIRE_SOURCES}/sdl12-compat)
add_library(sdl12 SHARED ${SDL12_SOURCE}/src/SDL12_compat.c)
# Its own SDL 1.2 headers for those who link it; SDL 2's for itself.
target_include_directories(sdl12 INTERFACE ${SDL12_SOURCE}/include/SDL)
target_include_directories(sdl12 PRIVATE ${CMAKE_SYSROOT}/usr/include/SDL2)
target_compile_definitions(sdl12 PRIVATE _REENTRANT)
target_compile_options(sdl12 PRIVATE -w)
target_link_libraries(sdl12 PRIVATE ${CMAKE_DL_LIBS})
name_by_soname(sdl12 libSDL-1.2.so.0)
set_target_properties(sdl12 PROPERTIES C_VISIBILITY_PRESET default)
# It names the time it was compiled (__DATE__, __TIME__): it is given the
# time of its Debian release instead, as Debian's own build does, so that the
# same sources give the same bytes.
execute_process(
  COMMAND ${PYTHON3} -c [=[
import email.utils, re, sys
stamp = re.search(r'^ -- .*?  (.*)$', open(sys.argv[1]).read(), re.M).group(1)
print(int(email.utils.parsedate_to_datetime(stamp).timestamp()))
]=] ${SDL12_SOURCE}/debian/changelog
  OUTPUT_VARIABLE SDL12_RELEASED OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set_target_properties(sdl12 PROPERTIES
  RULE_LAUNCH_COMPILE "${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${SDL12_RELEASED}")

include(cmake/small-libraries.cmake)
add_truetype_freetype(freetype SHARED ${SPARKWIRE_SOURCES}/freetype)
name_by_soname(freetype libfreetype.so.6)

set(MIXER_SOURCE ${SPARKWIRE_SOURCES}/sdl-mixer1.2)
configure_file(${MIXER_SOURCE}/SDL_mixer.h ${CMAKE_BINARY_DIR}/include/SDL_mixer.h COPYONLY)
add_wav_sdl_mixer(SDL_mixer SHARED ${MIXER_SOURCE})
target_include_directories(SDL_mixer PUBLIC ${CMAKE_BINARY_DIR}/include)
target_link_libraries(SDL_mixer PRIVATE sdl12)
name_by_soname(SDL_mixer libSDL_mixer-1.2.so.0)
set_target_properties(SDL_mixer PROPERTIES C_VISIBILITY_PRESET default)
