# The panes while another program changes a big folder for seconds and the user works in it, end to end with
# the real program; included from CMakeLists.txt.
fv_add_test(explorer_panes_in_a_storm_test
  SOURCES PanesInAStorm_test.cpp
  LIBS explorer_core platform_testing
  SERIAL SCREEN)
add_dependencies(explorer_panes_in_a_storm_test Ferrovane)
