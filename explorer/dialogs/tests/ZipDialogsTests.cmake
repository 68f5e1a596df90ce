# The ZIP options dialog on the test device: proposals in, the record out, every screen shape captured.
fv_add_test(explorer_zip_dialogs_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ZipOptionsDialog_test.cpp
  LIBS explorer_dialogs explorer_resources platform_testing explorer_dialog_script
  SERIAL SCREEN)
# Labels and check boxes on the real screens of other sizes, each captured.
foreach(screen 240x240 320x240 480x640 480x480)
  fv_add_screen_test(explorer_zip_dialogs_${screen}_test explorer_zip_dialogs_test ${screen}
    ARGS --gtest_filter=ZipOptionsDialog.LabelsAndCheckBoxTextsFitOnThisScreen)
endforeach()
