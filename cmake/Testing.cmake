# Test programs run under Wine on a throw-away device made once per ctest run (fixture "device"),
# with one Xvfb for the whole run, stopped at the end even when tests fail. Screen tests each have a
# device and a display of their own (scripts/run-on-screen), so they run side by side with the rest.
enable_testing()

set(FV_TEST_DEVICE ${CMAKE_BINARY_DIR}/test-device)
set(FV_TEST_ENV
    "DEVICE_HOME=${FV_TEST_DEVICE}"
    "FV_PREFIX_TEMPLATE=${CMAKE_BINARY_DIR}/wineprefix-template"
    "FV_BUILD_DIR=${CMAKE_BINARY_DIR}"
    "LANG=C.UTF-8" "LC_ALL=C.UTF-8" "TZ=UTC")
# A GoogleTest program passes only when it exits 0 and its report shows that it ran to its end with every
# test passed: a program that dies before its summary fails.
set(FV_RUN_GTEST ${CMAKE_SOURCE_DIR}/scripts/run-gtest)

# The Wine prefixes that every test device and test desktop copy are booted by the build, beside the
# compiling, rather than by the first test run's fixtures while the tests wait.
foreach(template wineprefix-template desktop-prefix-template)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${template}/system.reg
    COMMAND ${CMAKE_SOURCE_DIR}/scripts/boot-prefix ${CMAKE_BINARY_DIR}/${template}
    COMMENT "Booting the Wine prefix ${template}")
  add_custom_target(boot_${template} ALL DEPENDS ${CMAKE_BINARY_DIR}/${template}/system.reg)
endforeach()

add_test(NAME device_up COMMAND ${CMAKE_SOURCE_DIR}/scripts/test-device up ${FV_TEST_DEVICE})
set_tests_properties(device_up PROPERTIES FIXTURES_SETUP device ENVIRONMENT "${FV_TEST_ENV}" TIMEOUT 300)
add_test(NAME device_down COMMAND ${CMAKE_SOURCE_DIR}/scripts/test-device down ${FV_TEST_DEVICE})
set_tests_properties(device_down PROPERTIES FIXTURES_CLEANUP device ENVIRONMENT "${FV_TEST_ENV}")

# The long tests, with the seconds each took beside seven others on a loaded machine: ctest starts tests of
# the highest COST first, so they do not end the run alone. Once a build folder has run its tests, ctest
# orders by the times it measured itself.
set(FV_TEST_COSTS
    explorer_panes_under_changes_test=150 explorer_panes_in_a_storm_test=80 explorer_panes_in_a_storm_edits_test=80
    explorer_command_targets_test=100
    explorer_zip_test=179 explorer_mainview_test=122 calc_ConverterRates_test=113 explorer_file_commands_test=110
    calc_AbacorProgram_test=97 calc_Worksheets_480x640_test=96 explorer_storage_test=90 explorer_mainwin_test=90
    calc_Worksheets_320x240_test=83 calc_Worksheets_test=78 setup_SetupWizard_test=73
    explorer_settings_command_test=69 explorer_zippanes_test=68 explorer_treemenus_test=65
    calc_ConverterScreens_test=60 calc_OptionsDialog_test=57 explorer_startup_test=56 todayitem_device_test=54
    explorer_registry_panes_test=54 platform_wince_test=53 explorer_file_ops_test=52
    calc_ConverterScreens_480x640_test=51 platform_classlib_test=49 explorer_crypt_test=49
    explorer_recyclepane_test=48 calc_ConverterScreens_320x240_test=47 explorer_folder_combo_test=47
    platform_card_image_test=46 calc_OptionsDialog_480x640_test=46 explorer_property_pages_test=46
    explorer_settings_screens_480x640=46 explorer_crypt_dialogs_test=44 explorer_treemenus_320x240_test=43)

function(fv_test_cost name)
  foreach(entry ${FV_TEST_COSTS})
    if(entry MATCHES "^${name}=([0-9]+)$")
      set_tests_properties(${name} PROPERTIES COST ${CMAKE_MATCH_1})
    endif()
  endforeach()
endfunction()

# fv_add_test(name SOURCES ... [LIBS ...] [ARGS ...] [SERIAL] [SCREEN] [OWN_DEVICE] [ALONE] [STARTS]): a GoogleTest
# program run on the test device with ARGS (a filter, where a second test runs the program's other part). SERIAL keeps tests that share registry keys of the test device from running at the same
# time. SCREEN runs the test on a 240x320 device and display of its own: stylus and key input go to whatever window
# is on top of a display, and the foreground window is the display's, so a screen test shares neither with another
# test (nor the test device's registry, so SERIAL does not hold it back). OWN_DEVICE does the same for a test
# that fills folders or keys which other tests list or write. ALONE runs the test with no other beside it, for
# the few whose outcome still depends on how loaded the machine is (each says why where it is added).
function(fv_add_test name)
  cmake_parse_arguments(T "SERIAL;SCREEN;OWN_DEVICE;ALONE;STARTS" "" "SOURCES;LIBS;ARGS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_compile_options(${name} PRIVATE ${FV_WARNINGS})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest_main)
  fv_test_build_settings(${name})
  if(T_SCREEN OR T_OWN_DEVICE)
    fv_add_screen_test(${name} ${name} 240x320 TIMEOUT 600 ARGS ${T_ARGS})
  else()
    add_test(NAME ${name} COMMAND ${FV_RUN_GTEST} ${CMAKE_SOURCE_DIR}/scripts/wine-run $<TARGET_FILE:${name}> ${T_ARGS})
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED device ENVIRONMENT "${FV_TEST_ENV}" TIMEOUT 600)
    fv_test_cost(${name})
    if(T_SERIAL)
      set_tests_properties(${name} PROPERTIES RESOURCE_LOCK device_registry)
    endif()
    # STARTS: the test reads the log that the device's stand-in programs share, so no two such tests overlap.
    if(T_STARTS)
      set_property(TEST ${name} APPEND PROPERTY RESOURCE_LOCK started_programs)
    endif()
  endif()
  if(T_ALONE)
    set_tests_properties(${name} PROPERTIES RUN_SERIAL TRUE)
  endif()
endfunction()

# fv_test_objects(name SOURCES ... [LIBS ...]): helper sources that several test programs share, compiled once
# into an object library; a test program takes the objects by naming the library among its LIBS.
function(fv_test_objects name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} OBJECT ${T_SOURCES})
  target_compile_options(${name} PRIVATE ${FV_WARNINGS})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest)
  fv_test_build_settings(${name})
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
  fv_test_cost(${name})
endfunction()
