# The password dialogs, the progress window and the encrypt and decrypt commands on the test device.
fv_add_test(explorer_crypt_dialogs_test
  SOURCES CryptDialogs_test.cpp CryptCommands_test.cpp
  LIBS explorer_dialogs explorer_resources platform_testing explorer_dialog_script
  SERIAL SCREEN)
fv_crypt_dlls_beside(explorer_crypt_dialogs_test)
