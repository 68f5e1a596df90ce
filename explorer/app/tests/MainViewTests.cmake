# The main view's four panes end to end with the real program; included from CMakeLists.txt.
fv_add_test(explorer_mainview_test
  SOURCES MainViewPanes_test.cpp
  LIBS explorer_core platform_testing
  SERIAL SCREEN)
add_dependencies(explorer_mainview_test Ferrovane)
# The list's columns on the other screens.
foreach(screen 320x240 480x640)
  fv_add_screen_test(explorer_mainview_${screen}_test explorer_mainview_test ${screen}
    ARGS --gtest_filter=MainViewPanes.ColumnWidthsSavedOnAnotherScreenKeepTheirSize)
endforeach()
