# Test programs run under Wine on a throw-away device made once per ctest run (fixture "device"),
# with one Xvfb for the whole run, stopped at the end even when tests fail.
enable_testing()

set(FV_TEST_DEVICE ${CMAKE_BINARY_DIR}/test-device)
set(FV_TEST_ENV
    "DEVICE_HOME=${FV_TEST_DEVICE}"
    "FV_PREFIX_TEMPLATE=${CMAKE_BINARY_DIR}/wineprefix-template"
    "FV_BUILD_DIR=${CMAKE_BINARY_DIR}"
    "LANG=en_US.UTF-8" "LC_ALL=en_US.UTF-8" "TZ=UTC")

add_test(NAME device_up COMMAND ${CMAKE_SOURCE_DIR}/scripts/test-device up ${FV_TEST_DEVICE})
set_tests_properties(device_up PROPERTIES FIXTURES_SETUP device ENVIRONMENT "${FV_TEST_ENV}" TIMEOUT 300)
add_test(NAME device_down COMMAND ${CMAKE_SOURCE_DIR}/scripts/test-device down ${FV_TEST_DEVICE})
set_tests_properties(device_down PROPERTIES FIXTURES_CLEANUP device ENVIRONMENT "${FV_TEST_ENV}")

# fv_add_test(name SOURCES ... [LIBS ...] [SERIAL] [SCREEN] [STARTS]): a GoogleTest program run on the test device.
# SERIAL keeps tests that share registry keys from running at the same time. SCREEN runs the test alone:
# stylus and key input go to whatever window is on top of the shared display, and the foreground window
# is the display's, so no other test program may open windows meanwhile.
function(fv_add_test name)
  cmake_parse_arguments(T "SERIAL;SCREEN;STARTS" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_compile_options(${name} PRIVATE ${FV_WARNINGS})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest_main)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED device ENVIRONMENT "${FV_TEST_ENV}" TIMEOUT 600)
  if(T_SERIAL)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK device_registry)
  endif()
  if(T_SCREEN)
    set_tests_properties(${name} PROPERTIES RUN_SERIAL TRUE)
  endif()
  # STARTS: the test reads the log that the device's stand-in programs share, so no two such tests overlap.
  if(T_STARTS)
    set_property(TEST ${name} APPEND PROPERTY RESOURCE_LOCK started_programs)
  endif()
endfunction()
