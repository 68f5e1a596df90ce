# Edit > Settings and the profile manager in the real program: what OK and Cancel store and what shows.
fv_add_test(explorer_settings_command_test
  SOURCES SettingsCommand_test.cpp
  LIBS explorer_core platform_testing
  SERIAL SCREEN)
add_dependencies(explorer_settings_command_test Ferrovane)
