# The handheld versions in the suite: each is built from this build's
# pictures and sounds (tools/cross/build.sh, on a sysroot fetched from
# Debian's archive), then every session of the golden corpus, replayed by its
# replay tool under qemu-user, must give the very same state lines,
# pictures, scores file and exit status as recorded. armhf is left to
# `./test --armhf` (-DSPARKWIRE_CROSS_ARCHES="aarch64;armhf").
set(SPARKWIRE_CROSS_ARCHES aarch64 CACHE STRING
    "Handheld versions the suite builds and tests: aarch64, armhf")
foreach(arch ${SPARKWIRE_CROSS_ARCHES})
  set(cross_build ${CMAKE_BINARY_DIR}/cross/${arch})
  add_test(NAME cross.${arch}.build
    COMMAND ${CMAKE_SOURCE_DIR}/tools/cross/build.sh ${arch} ${CMAKE_BINARY_DIR})
  set_tests_properties(cross.${arch}.build PROPERTIES FIXTURES_SETUP cross-${arch} TIMEOUT 1500)
  foreach(script ${CORPUS_SCRIPTS})
    get_filename_component(name ${script} NAME_WE)
    add_test(NAME cross.${arch}.corpus.${name}
      COMMAND ${PYTHON3} ${CMAKE_SOURCE_DIR}/tools/corpus/corpus.py check --jobs 1
              --replay ${cross_build}/emulated/sparkwire-replay --run-dir ${cross_build}/run ${name})
    set_tests_properties(cross.${arch}.corpus.${name} PROPERTIES
      FIXTURES_REQUIRED cross-${arch} TIMEOUT 900)
  endforeach()
endforeach()
