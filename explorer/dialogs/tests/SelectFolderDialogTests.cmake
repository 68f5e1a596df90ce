# The folder selection dialog on the test device; captured on each screen shape.
fv_add_test(explorer_select_folder_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/SelectFolderDialog_test.cpp
  LIBS explorer_dialogs explorer_resources platform_testing explorer_dialog_script explorer_text_picture
  SCREEN)
foreach(screen 240x240 320x240 480x640)
  fv_add_screen_test(explorer_select_folder_${screen}_test explorer_select_folder_test ${screen}
    ARGS --gtest_filter=SelectFolderDialog.Screenshots:SelectFolderDialog.AFolderPicked*)
endforeach()
