# The registry value editors and the new-key dialog on the test device, with captures on three screens.
fv_add_test(explorer_reg_dialogs_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/RegEditors_test.cpp
  LIBS explorer_dialogs explorer_resources platform_testing explorer_dialog_script
  SERIAL SCREEN)
foreach(screen 240x240 320x240 480x640)
  fv_add_screen_test(explorer_reg_dialogs_${screen}_test explorer_reg_dialogs_test ${screen}
    ARGS --gtest_filter=RegEditors.Screenshots:RegEditors.DwordTypingStepsAndBases)
endforeach()
