# The golden corpus in WebAssembly: every session, replayed by the replay
# tool of the browser version (built by the web_build test, on the page's own
# libraries) and run by node, must give the very same state lines, pictures,
# scores file and exit status as recorded.
set(WEB_REPLAY ${CMAKE_SOURCE_DIR}/build-web/run/sparkwire-replay)
foreach(script ${CORPUS_SCRIPTS})
  get_filename_component(name ${script} NAME_WE)
  add_test(NAME web_stack.corpus.${name}
    COMMAND ${PYTHON3} ${CMAKE_SOURCE_DIR}/tools/corpus/corpus.py check --jobs 1
            --replay ${WEB_REPLAY} --run-dir ${RUN_DIR} ${name})
  set_tests_properties(web_stack.corpus.${name} PROPERTIES
    FIXTURES_REQUIRED web-site TIMEOUT 600 COST 100)
endforeach()
