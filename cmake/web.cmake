# The browser version: the same game built by emscripten into a web page, in
# a build tree of its own (tools/web/build.sh configures it). Its pictures and
# sounds come from the generators of a native build (SPARKWIRE_NATIVE_BUILD),
# which must have made them first. Everything that knows about the browser is
# in src/platform/, in the shims for the browser's SDL (web/shims/) and in the
# page (web/).

# --- the emscripten the shims were made for ---
# The shims (web/shims/*.js) and the page's run-time scripts replace some of
# the browser SDL's functions and reach into emscripten's own JavaScript
# libraries, whose insides may change in any release. Every internal they
# touch, by file:
#   mixer.js     LibraryManager.library.Mix_PlayChannel and its __deps (the
#                browser mixer's own function, kept and called); the alias of
#                Mix_PlayChannelTimed to Mix_PlayChannel (the game's calls reach
#                the shim through it); SDL.audioContext, SDL.allocateChannels,
#                SDL.mixerFrequency, SDL.mixerFormat, SDL.mixerNumChannels,
#                SDL.mixerChunkSize; _Mix_HaltChannel
#   pads.js      none (the window's gamepad events)
#   text.js      SDL.fonts, SDL.makeSurface, SDL.surfaces[n].ctx,
#                Asyncify.handleAsync, PATH_FS.resolve, FS.readFile
#   video.js     Browser.createContext (wrapped), SDL.surfaces[n].ctx, .width
#                and .height, _SDL_ConvertSurface; the screen surface's .canvas
#                and .ctx, replaced by a canvas of the shim's (every drawing
#                call must go through them), and SDL_Flip doing nothing
#   web/run-folder.js   FS (mkdir, symlink, chdir, readFile, writeFile),
#                addRunDependency and removeRunDependency in preRun
#   web/loading.js      Module.instantiateWasm and Module.getPreloadedPackage
#                (documented hooks), the file packager's single data file
#   tests/web/   SDL.audioContext and SDL.audios, SDL.events (the key queue),
#                FS.readFile, FS.stat
# They were made and tried with one version of emscripten, Debian's; another
# is refused here rather than left to break in a player's browser. To move
# on: check each item above against the new version's src/library_*.js, run
# the browser test, and raise the version below.
set(WEB_SHIMS_EMSCRIPTEN_VERSION 3.1.6)
if(NOT EMSCRIPTEN_VERSION VERSION_EQUAL WEB_SHIMS_EMSCRIPTEN_VERSION)
  message(FATAL_ERROR
    "The browser version's shims were made for emscripten ${WEB_SHIMS_EMSCRIPTEN_VERSION}, "
    "and this is emscripten ${EMSCRIPTEN_VERSION}. They reach into emscripten's own libraries, "
    "which change between versions: install Debian's emscripten ${WEB_SHIMS_EMSCRIPTEN_VERSION} "
    "(tools/install-deps.sh --web), or check the internals listed at the head of "
    "cmake/web.cmake against this version and raise WEB_SHIMS_EMSCRIPTEN_VERSION there.")
endif()

set(SPARKWIRE_NATIVE_BUILD "${CMAKE_SOURCE_DIR}/build" CACHE PATH
    "Native build tree whose generated pictures and sounds the web build uses")
set(NATIVE_GENERATED ${SPARKWIRE_NATIVE_BUILD}/generated)
set(NATIVE_RUN ${SPARKWIRE_NATIVE_BUILD}/run)
set(WEB_SOURCE ${CMAKE_SOURCE_DIR}/web)
set(SITE_DIR ${CMAKE_BINARY_DIR}/site)
set(WEB_DATA ${CMAKE_BINARY_DIR}/data)
set(WEB_FONT_SOURCE /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
file(MAKE_DIRECTORY ${SITE_DIR} ${WEB_DATA}/sounds)

# --- what the game reads from its folder, made small for the network ---
# The font keeps only the printable ASCII characters the game writes with.
# The sounds travel as Ogg Opus under the names the game opens, and the page
# turns them back into WAV files as they arrive (web/sound-files.js). The
# native game's sounds stay the WAV files they are.
find_program(PYFTSUBSET pyftsubset REQUIRED)
find_program(OPUSENC opusenc REQUIRED)
add_custom_command(
  OUTPUT ${WEB_DATA}/font.ttf
  COMMAND ${PYFTSUBSET} ${WEB_FONT_SOURCE} --unicodes=U+0020-007E
          --output-file=${WEB_DATA}/font.ttf
  DEPENDS ${WEB_FONT_SOURCE}
  COMMENT "Cutting the font down to the characters the game writes")
set(WEB_SOUNDS)
foreach(name select lose win rotate closed bgm)
  add_custom_command(
    OUTPUT ${WEB_DATA}/sounds/${name}.wav
    COMMAND ${OPUSENC} --quiet --serial 1 --bitrate 96 ${NATIVE_RUN}/sounds/${name}.wav
            ${WEB_DATA}/sounds/${name}.wav
    DEPENDS ${NATIVE_RUN}/sounds/${name}.wav
    COMMENT "Encoding ${name} for the web")
  list(APPEND WEB_SOUNDS ${WEB_DATA}/sounds/${name}.wav)
endforeach()
add_custom_target(web-data DEPENDS ${WEB_DATA}/font.ttf ${WEB_SOUNDS})

# --- the game ---
# The page keeps the game's folder itself (shared_folder_web.cpp), and the
# game runs on the browser's SDL with the shims (SPARKWIRE_BROWSER_SDL).
file(GLOB_RECURSE CORE_SOURCES CONFIGURE_DEPENDS src/*.cpp)
list(REMOVE_ITEM CORE_SOURCES ${CMAKE_SOURCE_DIR}/src/platform/shared_folder.cpp)
add_executable(sparkwire ${CORE_SOURCES} ${NATIVE_GENERATED}/embedded_images.cpp
               ${NATIVE_GENERATED}/embedded_icon.cpp)
target_include_directories(sparkwire PRIVATE src ${EMSCRIPTEN_SYSROOT}/include/SDL)
target_compile_definitions(sparkwire PRIVATE SPARKWIRE_BROWSER_SDL)
add_dependencies(sparkwire web-data)
set_target_properties(sparkwire PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${SITE_DIR})

file(GLOB WEB_SHIMS CONFIGURE_DEPENDS ${WEB_SOURCE}/shims/*.js)
set(WEB_LINK_OPTIONS
  -sASYNCIFY
  "-sASYNCIFY_IMPORTS=['TTF_OpenFont']"
  -sASYNCIFY_STACK_SIZE=16384
  -sSTB_IMAGE=1
  -sALLOW_MEMORY_GROWTH=1
  -sENVIRONMENT=web
  -sINVOKE_RUN=0
  # main is started by the page; the browser SDL reads pictures from memory
  # with stb_image, which it calls through these exports.
  "-sEXPORTED_FUNCTIONS=['_main','_stbi_load_from_memory','_stbi_image_free']"
  "-sEXPORTED_RUNTIME_METHODS=['ccall','UTF8ToString']"
  "SHELL:--pre-js ${WEB_SOURCE}/run-folder.js"
  "SHELL:--pre-js ${WEB_SOURCE}/sound-files.js"
  --use-preload-plugins
  "SHELL:--preload-file ${WEB_DATA}@/data")
foreach(shim ${WEB_SHIMS})
  list(APPEND WEB_LINK_OPTIONS "SHELL:--js-library ${shim}")
endforeach()
target_link_options(sparkwire PRIVATE ${WEB_LINK_OPTIONS})
set_property(TARGET sparkwire APPEND PROPERTY LINK_DEPENDS
  ${WEB_SHIMS} ${WEB_SOURCE}/run-folder.js ${WEB_SOURCE}/sound-files.js ${WEB_DATA}/font.ttf
  ${WEB_SOUNDS})

# --- the page ---
set(PAGE_FILES index.html page.js loading.js records-store.js layout.js touch.js touch-buttons.json
    manifest.webmanifest)
set(SITE_PAGE_FILES)
foreach(file ${PAGE_FILES})
  set(from ${WEB_SOURCE}/${file})
  # The native build puts the list of keys into the page, and lists the
  # touch buttons' game buttons, from the table of controls.
  if(file STREQUAL index.html OR file STREQUAL touch-buttons.json)
    set(from ${NATIVE_GENERATED}/web/${file})
  endif()
  add_custom_command(
    OUTPUT ${SITE_DIR}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy ${from} ${SITE_DIR}/${file}
    DEPENDS ${from})
  list(APPEND SITE_PAGE_FILES ${SITE_DIR}/${file})
endforeach()
add_custom_command(
  OUTPUT ${SITE_DIR}/font-licence.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/assets/font-licence.txt
          ${SITE_DIR}/font-licence.txt
  DEPENDS ${CMAKE_SOURCE_DIR}/assets/font-licence.txt)
# The icons, drawn by the native build's art generator, compressed for the network.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
foreach(size 32 192 512)
  add_custom_command(
    OUTPUT ${SITE_DIR}/icon-${size}.png
    COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tools/web/compress_png.py
            ${NATIVE_GENERATED}/web-icons/icon-${size}.png ${SITE_DIR}/icon-${size}.png
    DEPENDS ${NATIVE_GENERATED}/web-icons/icon-${size}.png ${CMAKE_SOURCE_DIR}/tools/web/compress_png.py)
  list(APPEND SITE_PAGE_FILES ${SITE_DIR}/icon-${size}.png)
endforeach()
add_custom_target(page ALL DEPENDS ${SITE_PAGE_FILES} ${SITE_DIR}/font-licence.txt)

# --- the list of the page's files, and the service worker that keeps them ---
add_custom_command(
  OUTPUT ${SITE_DIR}/files.json ${SITE_DIR}/sw.js
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tools/web/site_files.py ${SITE_DIR}
          ${WEB_SOURCE}/service-worker.js
  DEPENDS sparkwire page ${SITE_PAGE_FILES} ${SITE_DIR}/font-licence.txt ${SITE_DIR}/sparkwire.wasm
          ${SITE_DIR}/sparkwire.data ${SITE_DIR}/sparkwire.js ${WEB_SOURCE}/service-worker.js
          ${CMAKE_SOURCE_DIR}/tools/web/site_files.py
  COMMENT "Listing the page's files for its loading bar and its service worker")
add_custom_target(site-files ALL DEPENDS ${SITE_DIR}/files.json ${SITE_DIR}/sw.js)
