# The folder field, its drop-down tree and icon provider; included from CMakeLists.txt.
target_sources(explorer_panels PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/FolderCombo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FolderTreePopup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ShellIconProvider.cpp)
