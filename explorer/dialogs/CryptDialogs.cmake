# The password dialogs, the encryption progress window, the encrypt and decrypt commands and the open-file
# hook; included from CMakeLists.txt.
target_sources(explorer_dialogs PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CryptCommands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CryptProgressDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DecryptPasswordDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EncryptPasswordDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OpenFileHook.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PasswordDialogBase.cpp)
target_link_libraries(explorer_dialogs PUBLIC platform_screen)
