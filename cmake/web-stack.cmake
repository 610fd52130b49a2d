# The browser version on the desktop's own libraries compiled for the browser
# (cmake/web-stack-libraries.cmake), in a build tree of its own
# (tools/web/stack/build.sh configures it, with SPARKWIRE_WEB_STACK): the
# replay tool for node, which replays the golden corpus as the desktop's
# does, and the game, linked for a page. Its pictures and sounds come from
# the generators of a native build (SPARKWIRE_NATIVE_BUILD), which must have
# made them first.

set(SPARKWIRE_NATIVE_BUILD "${CMAKE_SOURCE_DIR}/build" CACHE PATH
    "Native build tree whose generated pictures and sounds this build uses")
set(NATIVE_GENERATED ${SPARKWIRE_NATIVE_BUILD}/generated)
set(RUN_DIR ${CMAKE_BINARY_DIR}/run)
file(MAKE_DIRECTORY ${RUN_DIR})

include(cmake/web-stack-libraries.cmake)

# --- the game: everything but main in one library, as natively ---
# The folder the game keeps its records in is the disk itself for a program
# run by node (shared_folder.cpp), and the page's copy for the page
# (shared_folder_web.cpp): each program links its own.
file(GLOB_RECURSE CORE_SOURCES CONFIGURE_DEPENDS src/*.cpp)
list(REMOVE_ITEM CORE_SOURCES ${CMAKE_SOURCE_DIR}/src/app/main.cpp
     ${CMAKE_SOURCE_DIR}/src/platform/shared_folder.cpp
     ${CMAKE_SOURCE_DIR}/src/platform/shared_folder_web.cpp)
add_library(sparkwire-core STATIC ${CORE_SOURCES} ${NATIVE_GENERATED}/embedded_images.cpp
            ${NATIVE_GENERATED}/embedded_icon.cpp)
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

# --- the game, linked for a page ---
# The page it will run in comes later; for now it is linked with the
# settings a page needs: its loops give the page its thread back while they
# wait (asyncify), the page keeps its folder, and the page starts it.
add_executable(sparkwire src/app/main.cpp src/platform/shared_folder_web.cpp)
target_link_libraries(sparkwire PRIVATE sparkwire-core)
target_link_options(sparkwire PRIVATE
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=16384 -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web -sINVOKE_RUN=0
  "-sEXPORTED_FUNCTIONS=['_main']" "-sEXPORTED_RUNTIME_METHODS=['ccall']")
set_target_properties(sparkwire PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/game)
