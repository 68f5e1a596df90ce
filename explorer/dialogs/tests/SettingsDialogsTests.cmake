# The settings sheet and its pages on the test device.
fv_add_test(explorer_settings_sheet_test
  SOURCES SettingsSheet_test.cpp Profiles_test.cpp DialogScript.cpp
  LIBS explorer_dialogs explorer_resources platform_testing
  SERIAL SCREEN)
fv_crypt_dlls_beside(explorer_settings_sheet_test)

# The pages on the screen sizes: a 240x320 device turned to 320x240, and a 480x640 device, each of its own
# (Wine's virtual desktop cannot turn back).
add_executable(explorer_settings_screens_test SettingsScreens_test.cpp DialogScript.cpp SheetScreens.cpp)
target_compile_options(explorer_settings_screens_test PRIVATE ${FV_WARNINGS})
target_link_libraries(explorer_settings_screens_test PRIVATE explorer_dialogs explorer_resources platform_testing
                      GTest::gtest_main)
fv_crypt_dlls_beside(explorer_settings_screens_test)
foreach(screen 240x320 480x640)
  set(device ${CMAKE_BINARY_DIR}/settings-device-${screen})
  set(env ${FV_TEST_ENV})
  list(FILTER env EXCLUDE REGEX "^DEVICE_HOME=")
  list(APPEND env "DEVICE_HOME=${device}")
  add_test(NAME settings_device_${screen}_up COMMAND sh -c
           "'${CMAKE_SOURCE_DIR}/scripts/test-device' up '${device}' && sed -i 's/^screen=.*/screen=${screen}/' '${device}/device.cfg' && FV_DEFAULT_DESKTOP=1 '${CMAKE_SOURCE_DIR}/scripts/make-prefix' '${device}' ${screen}")
  set_tests_properties(settings_device_${screen}_up PROPERTIES FIXTURES_SETUP settings_device_${screen}
                       ENVIRONMENT "${env}" TIMEOUT 300)
  add_test(NAME settings_device_${screen}_down COMMAND ${CMAKE_SOURCE_DIR}/scripts/test-device down ${device})
  set_tests_properties(settings_device_${screen}_down PROPERTIES FIXTURES_CLEANUP settings_device_${screen}
                       ENVIRONMENT "${env}")
  add_test(NAME explorer_settings_screens_${screen} COMMAND explorer_settings_screens_test)
  set_tests_properties(explorer_settings_screens_${screen} PROPERTIES FIXTURES_REQUIRED settings_device_${screen}
                       ENVIRONMENT "${env}" TIMEOUT 600)
endforeach()
