# What the browser version takes from a native build: the pictures, the
# sounds and the page's icons, made by this build's generators
# (tools/web/build.sh builds this target before the web build). And the
# browser version's test, which builds it and plays it in Debian's Chromium
# and Firefox ESR; not in the sanitizer build, since the page is the same there.
set(WEB_ICON_FILES)
foreach(size 32 192 512)
  list(APPEND WEB_ICON_FILES ${GENERATED_DIR}/web-icons/icon-${size}.png)
endforeach()
add_custom_command(
  OUTPUT ${WEB_ICON_FILES}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${GENERATED_DIR}/web-icons
  COMMAND sparkwire-artgen --web-icons ${GENERATED_DIR}/web-icons
  DEPENDS sparkwire-artgen
  COMMENT "Drawing the web page's icons")
# The page with its list of keys made from the table of controls, and the
# touch buttons' names and game buttons for the page's script.
add_custom_command(
  OUTPUT ${GENERATED_DIR}/web/index.html ${GENERATED_DIR}/web/touch-buttons.json
  COMMAND ${CMAKE_COMMAND} -E make_directory ${GENERATED_DIR}/web
  COMMAND sparkwire-controls fill ${CONTROLS_TABLE} web ${CMAKE_SOURCE_DIR}/web/index.html
          ${GENERATED_DIR}/web/index.html
  COMMAND sparkwire-controls touch ${CONTROLS_TABLE} ${GENERATED_DIR}/web/touch-buttons.json
  DEPENDS sparkwire-controls ${CONTROLS_TABLE} ${CMAKE_SOURCE_DIR}/web/index.html)
add_custom_target(web-inputs
  DEPENDS ${GENERATED_DIR}/embedded_images.cpp ${GENERATED_DIR}/embedded_icon.cpp ${SOUND_FILES}
          ${WEB_ICON_FILES} ${GENERATED_DIR}/web/index.html ${GENERATED_DIR}/web/touch-buttons.json
  COMMENT "Pictures, sounds and icons for the browser version")

if(SPARKWIRE_TESTS AND NOT SPARKWIRE_SANITIZE)
  # The browser version is built once (its libraries, the page and the
  # replay tool for node, with the test driver installed), then each browser
  # plays the page as a test of its own and the replay tool replays the
  # corpus (cmake/web-stack-tests.cmake), beside the rest of the suite. The
  # build and the browsers are the suite's longest tests: they start first.
  set(WEB_TEST ${CMAKE_SOURCE_DIR}/tests/web/run.sh)
  add_test(NAME web_build COMMAND ${WEB_TEST} --prepare ${CMAKE_BINARY_DIR})
  set_tests_properties(web_build PROPERTIES FIXTURES_SETUP web-site TIMEOUT 1500 COST 1000)
  foreach(browser chromium firefox)
    add_test(NAME web_browser.${browser} COMMAND ${WEB_TEST} --built ${CMAKE_BINARY_DIR} ${browser})
    set_tests_properties(web_browser.${browser} PROPERTIES FIXTURES_REQUIRED web-site TIMEOUT 900 COST 900)
  endforeach()
  find_program(NODE node REQUIRED)
  add_test(NAME web_harness COMMAND ${NODE} --test harness.test.mjs
           WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/tests/web)
  set_tests_properties(web_harness PROPERTIES FIXTURES_REQUIRED web-site)
endif()
