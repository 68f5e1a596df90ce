# The folder selection dialog; included from CMakeLists.txt.
target_sources(explorer_dialogs PRIVATE ${CMAKE_CURRENT_LIST_DIR}/SelectFolderDialog.cpp)
