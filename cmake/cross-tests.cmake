# The handheld versions in the suite: each is built from this build's
# pictures and sounds (tools/cross/build.sh, on a sysroot fetched from
# Debian's archive), then every session of the golden corpus, replayed by its
# replay tool under qemu-user, must give the very same state lines,
# pictures, scores file and exit status as recorded, and a session played
# with a standard pad's controls plays as on the desktop. armhf is left to
# `./test --armhf` (-DSPARKWIRE_CROSS_ARCHES="aarch64;armhf").
set(SPARKWIRE_CROSS_ARCHES aarch64 CACHE STRING
    "Handheld versions the suite builds and tests: aarch64, armhf")
foreach(arch ${SPARKWIRE_CROSS_ARCHES})
  set(cross_build ${CMAKE_BINARY_DIR}/cross/${arch})
  add_test(NAME cross.${arch}.build
    COMMAND ${CMAKE_SOURCE_DIR}/tools/cross/build.sh ${arch} ${CMAKE_BINARY_DIR})
  # Started first, so that the handheld build and the sessions under qemu run
  # beside the native tests instead of after them.
  set_tests_properties(cross.${arch}.build PROPERTIES FIXTURES_SETUP cross-${arch} TIMEOUT 1500
                       COST 1000)
  foreach(script ${CORPUS_SCRIPTS})
    get_filename_component(name ${script} NAME_WE)
    add_test(NAME cross.${arch}.corpus.${name}
      COMMAND ${PYTHON3} ${CMAKE_SOURCE_DIR}/tools/corpus/corpus.py check --jobs 1
              --replay ${cross_build}/emulated/sparkwire-replay --run-dir ${cross_build}/run ${name})
    set_tests_properties(cross.${arch}.corpus.${name} PROPERTIES
      FIXTURES_REQUIRED cross-${arch} TIMEOUT 900 COST 100)
  endforeach()
  # A handheld's pad, read in SDL 2's standard layout, plays as on the desktop.
  add_test(NAME cross.${arch}.pads
    COMMAND ${PYTHON3} ${CMAKE_SOURCE_DIR}/tests/cross/pads_test.py
            ${cross_build}/emulated/sparkwire-replay ${cross_build}/run
            $<TARGET_FILE:sparkwire-replay> ${RUN_DIR})
  set_tests_properties(cross.${arch}.pads PROPERTIES FIXTURES_REQUIRED cross-${arch} TIMEOUT 600)
endforeach()

# The PortMaster port, made by its one command from this build and the
# handheld builds: what it holds and asks of the firmware, the rules of
# PortMaster's repository of ports, the same bytes from a second clone built
# elsewhere, and the port started on an emulated handheld, where the quit
# hotkey's SIGTERM must save the records.
set(portmaster_options)
set(portmaster_fixtures)
foreach(arch ${SPARKWIRE_CROSS_ARCHES})
  list(APPEND portmaster_fixtures cross-${arch})
  if(arch STREQUAL armhf)
    list(APPEND portmaster_options --armhf)
  endif()
endforeach()
if(portmaster_fixtures)
  set(portmaster_out ${CMAKE_BINARY_DIR}/portmaster)
  set(portmaster_zip ${portmaster_out}/sparkwire.zip)
  add_test(NAME cross.portmaster.package
    COMMAND ${CMAKE_SOURCE_DIR}/tools/cross/portmaster.sh ${portmaster_options} ${CMAKE_BINARY_DIR})
  set_tests_properties(cross.portmaster.package PROPERTIES
    FIXTURES_REQUIRED "${portmaster_fixtures}" FIXTURES_SETUP cross-portmaster TIMEOUT 600)
  add_test(NAME cross.portmaster.contents
    COMMAND ${PYTHON3} ${CMAKE_SOURCE_DIR}/tests/cross/portmaster_test.py ${portmaster_zip} ${RUN_DIR})
  add_test(NAME cross.portmaster.rules
    COMMAND ${PYTHON3} ${CMAKE_SOURCE_DIR}/tests/cross/portmaster_rules_test.py
            ${portmaster_out}/ports/sparkwire ${portmaster_zip})
  add_test(NAME cross.portmaster.reproducible
    COMMAND ${CMAKE_SOURCE_DIR}/tests/cross/reproducible_test.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(cross.portmaster.contents cross.portmaster.rules PROPERTIES
    FIXTURES_REQUIRED cross-portmaster)
  set_tests_properties(cross.portmaster.reproducible PROPERTIES
    FIXTURES_REQUIRED cross-portmaster TIMEOUT 1500 COST 500)
  foreach(arch ${SPARKWIRE_CROSS_ARCHES})
    add_test(NAME cross.portmaster.launch.${arch}
      COMMAND ${PYTHON3} ${CMAKE_SOURCE_DIR}/tests/cross/launch_test.py ${portmaster_zip}
              ${CMAKE_BINARY_DIR}/cross/${arch})
    set_tests_properties(cross.portmaster.launch.${arch} PROPERTIES
      FIXTURES_REQUIRED cross-portmaster TIMEOUT 600)
  endforeach()
endif()
