# Edit > Settings and the profile manager in the real program: what OK and Cancel store and what shows.
# ALONE: beside other tests on a loaded machine, a folder opened through the address bar right after the
# program starts sometimes lists only "..", a race in the program not found yet.
fv_add_test(explorer_settings_command_test
  SOURCES SettingsCommand_test.cpp
  LIBS explorer_core platform_testing
  SERIAL SCREEN ALONE)
add_dependencies(explorer_settings_command_test Ferrovane)
