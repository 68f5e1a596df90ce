# Edit > Settings and the profile manager in the real program: what OK and Cancel store and what shows.
# ALONE: with other tests beside it on a loaded machine, the list now and then keeps the folder it showed after
# the address bar's Go (the tap that makes it the active pane was taken; the cause is not found yet).
fv_add_test(explorer_settings_command_test
  SOURCES SettingsCommand_test.cpp
  LIBS explorer_core platform_testing
  SERIAL SCREEN ALONE)
add_dependencies(explorer_settings_command_test Ferrovane)
