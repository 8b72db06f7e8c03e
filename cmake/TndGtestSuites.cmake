# tnd_discover_gtest_suites(<target> LABELS <label> TIMEOUT <seconds>): one
# CTest test per GoogleTest suite of the program, which runs that suite's
# tests in one process. A sanitized unit test program takes a good part of
# a second to start, most of its tests a fraction of that: one process a
# test spent more than half the sanitized suite's time starting programs.
# The suites are listed once the program is built, as gtest_discover_tests
# lists the tests.
set(tnd_gtest_suites_script ${CMAKE_CURRENT_LIST_DIR}/TndGtestSuitesList.cmake)
function(tnd_discover_gtest_suites target)
  cmake_parse_arguments(ARG "" "LABELS;TIMEOUT" "" ${ARGN})
  set(ctest_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake)
  add_custom_command(
    TARGET ${target}
    POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D "PROGRAM=$<TARGET_FILE:${target}>" -D "CTEST_FILE=${ctest_file}" -D "LABELS=${ARG_LABELS}"
            -D "TIMEOUT=${ARG_TIMEOUT}" -P ${tnd_gtest_suites_script}
    BYPRODUCTS ${ctest_file}
    VERBATIM)
  file(WRITE ${include_file}
       "if(EXISTS \"${ctest_file}\")\n  include(\"${ctest_file}\")\nelse()\n"
       "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
