# What the browser version takes from a native build: the pictures and the
# sounds, made by this build's generators (tools/web/build.sh builds this
# target before the web build). And the browser version's test, which builds
# it and plays it in Debian's Chromium; not in the sanitizer build, since the
# page is the same there.
add_custom_target(web-inputs
  DEPENDS ${GENERATED_DIR}/embedded_images.cpp ${GENERATED_DIR}/embedded_icon.cpp ${SOUND_FILES}
  COMMENT "Pictures and sounds for the browser version")

if(SPARKWIRE_TESTS AND NOT SPARKWIRE_SANITIZE)
  add_test(NAME web_browser
    COMMAND ${CMAKE_SOURCE_DIR}/tests/web/run.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(web_browser PROPERTIES TIMEOUT 900 RUN_SERIAL TRUE)
endif()
