# Tests of the installed game: its layout, metadata and launcher, and the
# launcher's window under a real window manager.
add_test(NAME installed_game
  COMMAND ${CMAKE_SOURCE_DIR}/tests/install_test.sh ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR} ${PROJECT_VERSION})
set_tests_properties(installed_game PROPERTIES TIMEOUT 120)
add_test(NAME window_fit COMMAND ${CMAKE_SOURCE_DIR}/tests/window_fit_test.sh ${CMAKE_BINARY_DIR})
set_tests_properties(window_fit PROPERTIES TIMEOUT 120 SKIP_RETURN_CODE 77)
