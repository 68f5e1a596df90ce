# The ZIP options dialog and the prompt the ZIP commands run it through; included from CMakeLists.txt.
target_sources(explorer_dialogs PRIVATE ${CMAKE_CURRENT_LIST_DIR}/ZipOptionsDialog.cpp)
