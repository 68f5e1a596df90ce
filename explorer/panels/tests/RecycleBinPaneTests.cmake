# The list pane's recycle-bin mode in a real window, driven like the folder listing; included from
# CMakeLists.txt.
fv_add_test(explorer_recyclepane_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ListPanelRecycleBin_test.cpp
  LIBS explorer_panels explorer_resources platform_testing explorer_list_pane_host explorer_pane_host
       explorer_file_ops_fixture explorer_menu_watcher
  SCREEN)
foreach(screen 320x240 480x640)
  fv_add_screen_test(explorer_recyclepane_${screen}_test explorer_recyclepane_test ${screen}
    ARGS --gtest_filter=RecycleBinPane.Screenshots:RecycleBinPane.FoldersComeFirst*)
endforeach()
