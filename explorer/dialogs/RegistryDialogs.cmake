# The registry value editors, the new-key dialog and the editors the list pane runs; included from
# CMakeLists.txt.
target_sources(explorer_dialogs PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/RegDialogLayout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RegDwordText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RegEditorBase.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RegEditDwordDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RegEditStringDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RegEditMultiStringDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RegNewKeyDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RegEditorDialogs.cpp)
