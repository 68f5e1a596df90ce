# The panes following what another program changes, end to end with the real program; included from
# CMakeLists.txt.
fv_add_test(explorer_outside_changes_test
  SOURCES OutsideChanges_test.cpp
  LIBS explorer_panels explorer_resources explorer_core explorer_storage platform_testing explorer_zip_host_tools
  SERIAL SCREEN)
add_dependencies(explorer_outside_changes_test Ferrovane)
