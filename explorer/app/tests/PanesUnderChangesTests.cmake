# The panes while another program changes the listed folder, end to end with the real program; included
# from CMakeLists.txt.
fv_add_test(explorer_panes_under_changes_test
  SOURCES PanesUnderChanges_test.cpp
  LIBS explorer_core platform_testing
  SERIAL SCREEN)
add_dependencies(explorer_panes_under_changes_test Ferrovane)
# A header tap on the other screens.
foreach(screen 320x240 480x640)
  fv_add_screen_test(explorer_panes_under_changes_${screen}_test explorer_panes_under_changes_test ${screen}
    ARGS --gtest_filter=PanesUnderChanges.AHeaderTapLeavesNothingBlackOutsideTheList)
endforeach()
