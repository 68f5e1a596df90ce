# The main view's four panes end to end with the real program; included from CMakeLists.txt.
fv_add_test(explorer_mainview_test
  SOURCES MainViewPanes_test.cpp
  LIBS explorer_core platform_testing
  SERIAL SCREEN)
add_dependencies(explorer_mainview_test Ferrovane)
