# The list pane: typed-column list, file item helpers, worker threads and the pane itself.
target_sources(explorer_panels PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ColumnSort.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DeviceChangeRelay.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FolderWatchSet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EditPermissions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FileWrappers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FolderListingReader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ItemFilters.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ItemTexts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ListCtrlEx.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ListPanel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ListPanelDraw.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ListPanelFileOps.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ListPanelFS.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ListPanelFSCommands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ListPanelInput.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ListPanelModes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ListPanelRows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ListPanelShell.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ListPanelZip.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ListPanelWork.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ListWorker.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ThreadWorker.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TimeText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZipPaneActions.cpp)
target_link_libraries(explorer_panels PUBLIC platform_screen import_oleaut32 import_shell32)

# The fill and sort benchmark against a plain list view (run by bench/bench-listpane, not by ctest).
add_executable(ListPaneBench bench/ListPaneBench.cpp tests/ListPaneHost.cpp tests/PaneHost.cpp)
set_target_properties(ListPaneBench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/bench)
target_compile_options(ListPaneBench PRIVATE ${FV_WARNINGS})
target_link_libraries(ListPaneBench PRIVATE explorer_panels explorer_resources platform_testing psapi -municode)
