# The file, folder and cluster-chain property pages on the test device.
fv_add_test(explorer_property_pages_test
  SOURCES PropertyPages_test.cpp
  LIBS explorer_dialogs explorer_resources platform_testing explorer_dialog_script explorer_file_ops_fixture
  SERIAL SCREEN)
fv_crypt_dlls_beside(explorer_property_pages_test)

# The pages on the screen sizes, each on a device of its own.
add_executable(explorer_property_screens_test PropertyScreens_test.cpp)
target_compile_options(explorer_property_screens_test PRIVATE ${FV_WARNINGS})
fv_test_build_settings(explorer_property_screens_test)
target_link_libraries(explorer_property_screens_test PRIVATE explorer_dialogs explorer_resources platform_testing
                      explorer_dialog_script explorer_sheet_screens explorer_text_picture GTest::gtest_main)
fv_crypt_dlls_beside(explorer_property_screens_test)
foreach(screen 240x240 240x320 480x640 480x480)
  fv_add_screen_test(explorer_property_screens_${screen} explorer_property_screens_test ${screen} TIMEOUT 600)
endforeach()
