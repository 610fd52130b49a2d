# The browser version: the same game built by emscripten on the desktop's
# own libraries compiled for the browser (cmake/web-stack-libraries.cmake:
# SDL 2 on its emscripten back end, sdl12-compat over it, SDL_ttf on
# FreeType, SDL_mixer), in a build tree of its own (tools/web/build.sh
# configures it). One build of those libraries serves both programs made
# here: the game, linked for the page (site/, with the page's files), and the
# replay tool for node (run/sparkwire-replay), which replays the golden
# corpus as the desktop's does. Their pictures and sounds come from the
# generators of a native build (SPARKWIRE_NATIVE_BUILD), which must have made
# them first.
#
# Everything that knows about the browser is in src/platform/ and in the
# page (web/). The page adds functions of its own (its loading bar, its
# storage of the records, its touch buttons) and replaces none of the
# toolchain's; it uses only emscripten's documented hooks and runtime
# methods (instantiateWasm, getPreloadedPackage, preRun, preloadPlugins, FS,
# addRunDependency, ccall, UTF8ToString).

set(SPARKWIRE_NATIVE_BUILD "${CMAKE_SOURCE_DIR}/build" CACHE PATH
    "Native build tree whose generated pictures and sounds the web build uses")
set(NATIVE_GENERATED ${SPARKWIRE_NATIVE_BUILD}/generated)
set(NATIVE_RUN ${SPARKWIRE_NATIVE_BUILD}/run)
set(WEB_SOURCE ${CMAKE_SOURCE_DIR}/web)
set(SITE_DIR ${CMAKE_BINARY_DIR}/site)
set(RUN_DIR ${CMAKE_BINARY_DIR}/run)
set(WEB_DATA ${CMAKE_BINARY_DIR}/data)
set(WEB_FONT_SOURCE /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
file(MAKE_DIRECTORY ${SITE_DIR} ${RUN_DIR} ${WEB_DATA}/sounds)

include(cmake/web-stack-libraries.cmake)

# --- the game: everything but main in one library, as natively ---
# The page's side where a desktop and a web page differ. The folder the game
# keeps its records in is the disk itself for a program run by node
# (shared_folder.cpp), and the page's copy for the page
# (shared_folder_browser.cpp): each program links its own.
include(cmake/core-sources.cmake)
sparkwire_core_sources(CORE_SOURCES browser)
list(REMOVE_ITEM CORE_SOURCES ${CMAKE_SOURCE_DIR}/src/platform/shared_folder.cpp
     ${CMAKE_SOURCE_DIR}/src/platform/shared_folder_browser.cpp)
# The native build makes the pictures' sources; the tree may be configured
# before it has (tools/web/build.sh --libraries).
set(NATIVE_SOURCES ${NATIVE_GENERATED}/embedded_images.cpp ${NATIVE_GENERATED}/embedded_icon.cpp)
set_source_files_properties(${NATIVE_SOURCES} PROPERTIES GENERATED TRUE)
add_library(sparkwire-core STATIC ${CORE_SOURCES} ${NATIVE_SOURCES})
target_include_directories(sparkwire-core PUBLIC src)
target_link_libraries(sparkwire-core PUBLIC sdl12-headers INTERFACE sdl12)

# --- the replay tool, run by node ---
# One file, the WebAssembly inside it (node's fetch cannot load it from a
# path), on the machine's own files, with node's environment.
file(GLOB REPLAY_SOURCES CONFIGURE_DEPENDS tools/replay/*.cpp)
add_executable(sparkwire-replay ${REPLAY_SOURCES} src/platform/shared_folder.cpp)
target_include_directories(sparkwire-replay PRIVATE tools/replay)
target_link_libraries(sparkwire-replay PRIVATE sparkwire-core)
set(NODE_HOST ${CMAKE_SOURCE_DIR}/tools/web/stack/node-host.js)
target_link_options(sparkwire-replay PRIVATE
  -sENVIRONMENT=node -sSINGLE_FILE=1 -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1
  "SHELL:--pre-js ${NODE_HOST}")
set_property(TARGET sparkwire-replay APPEND PROPERTY LINK_DEPENDS ${NODE_HOST})
set_target_properties(sparkwire-replay PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${RUN_DIR})

# run/sparkwire-replay runs it as a program of this machine.
find_program(NODE node REQUIRED)
file(CONFIGURE OUTPUT ${RUN_DIR}/sparkwire-replay CONTENT [=[
#!/bin/sh
# sparkwire-replay built for WebAssembly, run by node.
exec "@NODE@" "@RUN_DIR@/sparkwire-replay.js" "$@"
]=] @ONLY)
file(CHMOD ${RUN_DIR}/sparkwire-replay
     PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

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
include(cmake/sound-names.cmake)
set(WEB_SOUNDS)
foreach(name ${SOUND_NAMES})
  add_custom_command(
    OUTPUT ${WEB_DATA}/sounds/${name}.wav
    COMMAND ${OPUSENC} --quiet --serial 1 --bitrate 96 ${NATIVE_RUN}/sounds/${name}.wav
            ${WEB_DATA}/sounds/${name}.wav
    DEPENDS ${NATIVE_RUN}/sounds/${name}.wav
    COMMENT "Encoding ${name} for the web")
  list(APPEND WEB_SOUNDS ${WEB_DATA}/sounds/${name}.wav)
endforeach()
add_custom_target(web-data DEPENDS ${WEB_DATA}/font.ttf ${WEB_SOUNDS})

# --- the game, linked for the page ---
# Its loops give the page its thread back while they wait (asyncify); the
# page keeps its folder (web/run-folder.js), turns its sounds back into
# WAV files (web/sound-files.js), brings the data file and starts main.
# SDL 2's sound calls back into the program from its JavaScript through
# emscripten's dynCall, which the program itself never names (in a file: a
# make file would take the $ for one of its own).
set(SDL2_JS_FUNCTIONS ${CMAKE_BINARY_DIR}/sdl2-js-functions.json)
file(WRITE ${SDL2_JS_FUNCTIONS} "[\"$dynCall\"]\n")

# Only the game's own code waits (src/platform/waiting_browser.cpp: the
# clock's naps, the flips, the rest while hidden, as real_platform.cpp asks
# for them; src/platform/shared_folder_browser.cpp): only
# it is made able to give the page its thread back. SDL 2 would wait in
# SDL_Delay and after a present, but the game tells it not to
# (SDL_EMSCRIPTEN_ASYNCIFY=0, prepareSdl()), so those two are left as they
# are, and with them everything of SDL's that calls them. Calls through a
# function pointer are taken not to wait, save those in the functions
# listed here, which hold (or, inlined as the program is optimised, take
# in) the only ones of the game's that can: the clock's nap (ClockSource)
# and the handlers of a quit or a close request. Without these lists every function that calls through a
# pointer, most of SDL, would be made able to wait: 100 KB more, gzipped.
set(ASYNCIFY_ADD_LIST ${CMAKE_BINARY_DIR}/asyncify-add.txt)
file(WRITE ${ASYNCIFY_ADD_LIST} "readIdleClock(IdleClock&, ClockSource const&)
answerQuitRequest()
realTicks()
(anonymous namespace)::restWhileHidden()
realPollEvent(PlatformEvent*)
realFlip(SDL_Surface*)
platformTicks()
platformPollEvent(PlatformEvent*)
")
set(ASYNCIFY_REMOVE_LIST ${CMAKE_BINARY_DIR}/asyncify-remove.txt)
file(WRITE ${ASYNCIFY_REMOVE_LIST} "SDL_Delay_REAL
Emscripten_UpdateWindowFramebuffer
")
add_executable(sparkwire src/app/main.cpp src/platform/shared_folder_browser.cpp)
target_link_libraries(sparkwire PRIVATE sparkwire-core)
add_dependencies(sparkwire web-data)
set_target_properties(sparkwire PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${SITE_DIR})
target_link_options(sparkwire PRIVATE
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=16384 -sASYNCIFY_IGNORE_INDIRECT=1
  "-sASYNCIFY_ADD=@${ASYNCIFY_ADD_LIST}" "-sASYNCIFY_REMOVE=@${ASYNCIFY_REMOVE_LIST}"
  -sALLOW_MEMORY_GROWTH=1
  -sENVIRONMENT=web
  -sINVOKE_RUN=0
  # The page reads the game's state and presses its touch buttons
  # (src/app/page_report_browser.cpp, src/platform/touch_browser.cpp).
  "-sEXPORTED_FUNCTIONS=['_main','_sparkwire_state','_sparkwire_touch']"
  "-sEXPORTED_RUNTIME_METHODS=['ccall','UTF8ToString','FS','addRunDependency','removeRunDependency']"
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${SDL2_JS_FUNCTIONS}"
  "SHELL:--pre-js ${WEB_SOURCE}/run-folder.js"
  "SHELL:--pre-js ${WEB_SOURCE}/sound-files.js"
  --use-preload-plugins
  "SHELL:--preload-file ${WEB_DATA}@/data")
set_property(TARGET sparkwire APPEND PROPERTY LINK_DEPENDS
  ${WEB_SOURCE}/run-folder.js ${WEB_SOURCE}/sound-files.js ${WEB_DATA}/font.ttf ${WEB_SOUNDS})

# --- the page ---
set(PAGE_FILES index.html page.js records-store.js layout.js touch.js touch-buttons.json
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

# --- the list of the page's files, the loading bar's sizes, and the service worker ---
# site_files.py writes loading.js from web/loading.js with the sizes of the
# game's files filled in (the bar knows its whole before the first byte),
# then files.json and sw.js, whose digests cover every file, loading.js too.
add_custom_command(
  OUTPUT ${SITE_DIR}/files.json ${SITE_DIR}/sw.js ${SITE_DIR}/loading.js
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tools/web/site_files.py ${SITE_DIR}
          ${WEB_SOURCE}/service-worker.js ${WEB_SOURCE}/loading.js
  DEPENDS sparkwire page ${SITE_PAGE_FILES} ${SITE_DIR}/font-licence.txt ${SITE_DIR}/sparkwire.wasm
          ${SITE_DIR}/sparkwire.data ${SITE_DIR}/sparkwire.js ${WEB_SOURCE}/service-worker.js
          ${WEB_SOURCE}/loading.js ${CMAKE_SOURCE_DIR}/tools/web/site_files.py
  COMMENT "Listing the page's files for its loading bar and its service worker")
add_custom_target(site-files ALL DEPENDS ${SITE_DIR}/files.json ${SITE_DIR}/sw.js ${SITE_DIR}/loading.js)
