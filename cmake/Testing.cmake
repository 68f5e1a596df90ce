# Test programs run under Wine on a throw-away device made once per ctest run (fixture "device"),
# with one Xvfb for the whole run, stopped at the end even when tests fail. Screen tests each have a
# device and a display of their own (scripts/run-on-screen), so they run side by side with the rest.
enable_testing()

set(FV_TEST_DEVICE ${CMAKE_BINARY_DIR}/test-device)
set(FV_TEST_ENV
    "DEVICE_HOME=${FV_TEST_DEVICE}"
    "FV_PREFIX_TEMPLATE=${CMAKE_BINARY_DIR}/wineprefix-template"
    "FV_BUILD_DIR=${CMAKE_BINARY_DIR}"
    "LANG=en_US.UTF-8" "LC_ALL=en_US.UTF-8" "TZ=UTC")
# A GoogleTest program passes only when it exits 0 and its report shows that it ran to its end with every
# test passed: a program that dies before its summary fails.
set(FV_RUN_GTEST ${CMAKE_SOURCE_DIR}/scripts/run-gtest)

add_test(NAME device_up COMMAND ${CMAKE_SOURCE_DIR}/scripts/test-device up ${FV_TEST_DEVICE})
set_tests_properties(device_up PROPERTIES FIXTURES_SETUP device ENVIRONMENT "${FV_TEST_ENV}" TIMEOUT 300)
add_test(NAME device_down COMMAND ${CMAKE_SOURCE_DIR}/scripts/test-device down ${FV_TEST_DEVICE})
set_tests_properties(device_down PROPERTIES FIXTURES_CLEANUP device ENVIRONMENT "${FV_TEST_ENV}")

# fv_add_test(name SOURCES ... [LIBS ...] [SERIAL] [SCREEN] [STARTS]): a GoogleTest program run on the test device.
# SERIAL keeps tests that share registry keys of the test device from running at the same time. SCREEN runs
# the test on a 240x320 device and display of its own: stylus and key input go to whatever window is on top
# of a display, and the foreground window is the display's, so a screen test shares neither with another
# test (nor the test device's registry, so SERIAL does not hold it back).
function(fv_add_test name)
  cmake_parse_arguments(T "SERIAL;SCREEN;STARTS" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_compile_options(${name} PRIVATE ${FV_WARNINGS})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest_main)
  if(T_SCREEN)
    fv_add_screen_test(${name} ${name} 240x320 TIMEOUT 600)
    # These drive the real programs end to end with waits timed for a machine to themselves: with other
    # tests beside them, listings and stored values came late on a loaded machine. Their runs on other
    # screen sizes go side by side.
    set_tests_properties(${name} PROPERTIES RUN_SERIAL TRUE)
    return()
  endif()
  add_test(NAME ${name} COMMAND ${FV_RUN_GTEST} ${CMAKE_SOURCE_DIR}/scripts/wine-run $<TARGET_FILE:${name}>)
  set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED device ENVIRONMENT "${FV_TEST_ENV}" TIMEOUT 600)
  if(T_SERIAL)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK device_registry)
  endif()
  # STARTS: the test reads the log that the device's stand-in programs share, so no two such tests overlap.
  if(T_STARTS)
    set_property(TEST ${name} APPEND PROPERTY RESOURCE_LOCK started_programs)
  endif()
endfunction()

# fv_add_screen_test(name program WIDTHxHEIGHT [TIMEOUT seconds] [ARGS ...]): the GoogleTest program of target
# `program` run with ARGS on a device of that screen size and a display of its own (scripts/run-on-screen).
function(fv_add_screen_test name program screen)
  cmake_parse_arguments(S "" "TIMEOUT" "ARGS" ${ARGN})
  if(NOT S_TIMEOUT)
    set(S_TIMEOUT 300)
  endif()
  add_test(NAME ${name}
    COMMAND ${FV_RUN_GTEST} ${CMAKE_SOURCE_DIR}/scripts/run-on-screen ${screen} $<TARGET_FILE:${program}> ${S_ARGS})
  # The test device's fixture boots the prefix that every device copies.
  set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED device ENVIRONMENT "${FV_TEST_ENV}" TIMEOUT ${S_TIMEOUT})
endfunction()
