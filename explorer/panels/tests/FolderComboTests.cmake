# The folder field and its tree in real windows on the test device; captured on each screen shape.
fv_add_test(explorer_folder_combo_test
  SOURCES FolderCombo_test.cpp
  LIBS explorer_panels explorer_resources platform_testing explorer_temp_folder explorer_tree_labels
  SCREEN)
foreach(screen 320x240 480x640)
  fv_add_screen_test(explorer_folder_combo_${screen}_test explorer_folder_combo_test ${screen}
    ARGS --gtest_filter=FolderCombo.Screenshot:FolderCombo.TappingAFolder*)
endforeach()
