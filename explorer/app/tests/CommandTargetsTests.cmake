# Commands acting on the items the user chose while another program changes them, end to end with the real
# program; included from CMakeLists.txt.
fv_add_test(explorer_command_targets_test
  SOURCES CommandTargets_test.cpp
  LIBS explorer_core platform_testing
  SERIAL SCREEN)
add_dependencies(explorer_command_targets_test Ferrovane)
