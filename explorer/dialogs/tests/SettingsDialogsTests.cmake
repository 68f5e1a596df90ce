# The settings sheet and its pages on the test device.
fv_add_test(explorer_settings_sheet_test
  SOURCES SettingsSheet_test.cpp Profiles_test.cpp DialogScript.cpp
  LIBS explorer_dialogs explorer_resources platform_testing
  SERIAL SCREEN)
fv_crypt_dlls_beside(explorer_settings_sheet_test)
