# The settings sheet and its pages on the test device.
fv_add_test(explorer_settings_sheet_test
  SOURCES SettingsSheet_test.cpp Profiles_test.cpp
  LIBS explorer_dialogs explorer_resources platform_testing explorer_dialog_script
  SERIAL SCREEN)
fv_crypt_dlls_beside(explorer_settings_sheet_test)

# The pages on the screen sizes: a 240x320 device turned to 320x240, and a 480x640 device, each a screen
# test's device of its own (Wine's virtual desktop cannot turn back).
add_executable(explorer_settings_screens_test SettingsScreens_test.cpp)
target_compile_options(explorer_settings_screens_test PRIVATE ${FV_WARNINGS})
fv_test_build_settings(explorer_settings_screens_test)
target_link_libraries(explorer_settings_screens_test PRIVATE explorer_dialogs explorer_resources platform_testing
                      explorer_dialog_script explorer_sheet_screens GTest::gtest_main)
fv_crypt_dlls_beside(explorer_settings_screens_test)
foreach(screen 240x240 240x320 480x640 480x480)
  fv_add_screen_test(explorer_settings_screens_${screen} explorer_settings_screens_test ${screen} TIMEOUT 600)
endforeach()
