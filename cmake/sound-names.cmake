# The game's sounds by name (select, lose, ...), read from the game's own list
# of them (src/sound/game_sounds.h), so that the files the build makes, copies
# and encodes are the ones the game loads.
set(SOUND_LIST ${CMAKE_SOURCE_DIR}/src/sound/game_sounds.h)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${SOUND_LIST})
file(STRINGS ${SOUND_LIST} SOUND_LINES REGEX "^ *\\{\"[a-z]+\", &GameState::")
set(SOUND_NAMES)
foreach(line ${SOUND_LINES})
  string(REGEX MATCH "\"([a-z]+)\"" quoted "${line}")
  list(APPEND SOUND_NAMES ${CMAKE_MATCH_1})
endforeach()
list(LENGTH SOUND_NAMES SOUND_NAME_COUNT)
if(NOT SOUND_NAME_COUNT EQUAL 6)
  message(FATAL_ERROR "${SOUND_LIST} names ${SOUND_NAME_COUNT} sounds (${SOUND_NAMES}), not the game's six")
endif()
