# The settings sheet and its pages; included from CMakeLists.txt.
target_sources(explorer_dialogs PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/SettingsButtonsPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SettingsFilePages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SettingsFontsPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SettingsPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SettingsPanePages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SettingsSheet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SettingsSimplePages.cpp)
# The profile dialogs over the profile store, on the shared layout dialog.
target_sources(explorer_dialogs PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/EditProfileDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LayoutDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProfilesDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProfileStore.cpp)
