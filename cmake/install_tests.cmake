# Tests of the installed game: its layout, metadata and launcher, and the
# launcher's window under a real window manager.
add_test(NAME installed_game
  COMMAND ${CMAKE_SOURCE_DIR}/tests/install_test.sh ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR} ${PROJECT_VERSION})
set_tests_properties(installed_game PROPERTIES TIMEOUT 120)
