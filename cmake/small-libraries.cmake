# FreeType and SDL_mixer as the game's builds compile them from Debian's
# sources, the same on every machine: the handheld versions (as shared
# libraries they ship) and the web page (linked into the program).

# FreeType with TrueType support alone (tools/cross/freetype): the game's
# font is TrueType, and the same FreeType draws the same pixels everywhere.
function(add_truetype_freetype target kind source)
  add_library(${target} ${kind})
  target_sources(${target} PRIVATE
    ${source}/src/base/ftsystem.c ${source}/src/base/ftinit.c
    ${source}/src/base/ftdebug.c ${source}/src/base/ftbase.c
    ${source}/src/base/ftbitmap.c ${source}/src/base/ftglyph.c
    ${source}/src/base/ftstroke.c ${source}/src/truetype/truetype.c
    ${source}/src/sfnt/sfnt.c ${source}/src/psnames/psnames.c
    ${source}/src/smooth/smooth.c ${source}/src/raster/raster.c)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tools/cross/freetype
                             ${source}/include)
  target_compile_definitions(${target} PRIVATE FT2_BUILD_LIBRARY
    "FT_CONFIG_MODULES_H=<sparkwire-ftmodule.h>" "FT_CONFIG_OPTIONS_H=<sparkwire-ftoption.h>")
  target_compile_options(${target} PRIVATE -w)
endfunction()

# SDL_mixer with WAV support alone: the game's sounds are WAV files, and the
# music formats would bring libraries the game never uses.
function(add_wav_sdl_mixer target kind source)
  add_library(${target} ${kind})
  target_sources(${target} PRIVATE
    ${source}/mixer.c ${source}/music.c ${source}/wavestream.c
    ${source}/load_aiff.c ${source}/load_voc.c ${source}/effects_internal.c
    ${source}/effect_position.c ${source}/effect_stereoreverse.c)
  target_compile_definitions(${target} PRIVATE WAV_MUSIC _REENTRANT)
  target_compile_options(${target} PRIVATE -w)
endfunction()
