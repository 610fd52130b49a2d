# The game's code but main(): the one library each build makes of it, which
# the game, its tests and the replay tool link. Every source under src/ but
# main.cpp; where a desktop and a web page differ, a file is named for the
# side it is for (*_desktop.cpp, *_browser.cpp), and a build takes its own
# side's (BINDING: desktop, as a handheld's build does too, or browser).
function(sparkwire_core_sources out binding)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp)
  list(REMOVE_ITEM sources ${CMAKE_SOURCE_DIR}/src/app/main.cpp)
  if(binding STREQUAL desktop)
    list(FILTER sources EXCLUDE REGEX "_browser\\.cpp$")
  elseif(binding STREQUAL browser)
    list(FILTER sources EXCLUDE REGEX "_desktop\\.cpp$")
  else()
    message(FATAL_ERROR "sparkwire_core_sources: no binding called '${binding}'")
  endif()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()
