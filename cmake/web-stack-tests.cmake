# The browser version on the desktop's own libraries in the suite: built by
# tools/web/stack/build.sh from this build's pictures and sounds (its
# libraries once, from Debian's sources), then every session of the golden
# corpus, replayed by its replay tool built for WebAssembly and run by node,
# must give the very same state lines, pictures, scores file and exit status
# as recorded.
set(WEB_STACK_REPLAY ${CMAKE_SOURCE_DIR}/build-web/stack/run/sparkwire-replay)
add_test(NAME web_stack.build
  COMMAND ${CMAKE_SOURCE_DIR}/tools/web/stack/build.sh ${CMAKE_BINARY_DIR})
# Started early, beside the native tests; the sessions after it are short.
set_tests_properties(web_stack.build PROPERTIES FIXTURES_SETUP web-stack TIMEOUT 1500 COST 950)
foreach(script ${CORPUS_SCRIPTS})
  get_filename_component(name ${script} NAME_WE)
  add_test(NAME web_stack.corpus.${name}
    COMMAND ${PYTHON3} ${CMAKE_SOURCE_DIR}/tools/corpus/corpus.py check --jobs 1
            --replay ${WEB_STACK_REPLAY} --run-dir ${RUN_DIR} ${name})
  set_tests_properties(web_stack.corpus.${name} PROPERTIES
    FIXTURES_REQUIRED web-stack TIMEOUT 600 COST 100)
endforeach()
