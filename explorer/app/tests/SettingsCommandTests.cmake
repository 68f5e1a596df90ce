# Edit > Settings and the profile manager in the real program: what OK and Cancel store and what shows.
# ALONE: on a loaded machine the program's restore of the remembered folders is still going on after the lists
# fill, and the tree selections it makes rewrite the address bar a test has just typed a folder into; a test
# cannot yet see when the restore ends.
fv_add_test(explorer_settings_command_test
  SOURCES SettingsCommand_test.cpp
  LIBS explorer_core platform_testing
  SERIAL SCREEN ALONE)
add_dependencies(explorer_settings_command_test Ferrovane)
