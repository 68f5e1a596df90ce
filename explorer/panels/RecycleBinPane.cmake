# The list pane's recycle-bin mode; included from CMakeLists.txt.
target_sources(explorer_panels PRIVATE ${CMAKE_CURRENT_LIST_DIR}/ListPanelRecycleBin.cpp)
