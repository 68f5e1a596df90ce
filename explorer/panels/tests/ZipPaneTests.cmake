# The panes' ZIP views in real windows, checked against Info-ZIP and Python (run as host programs).
fv_add_test(explorer_zippanes_test
  SOURCES ListPanelZip_test.cpp TreePanelArchive_test.cpp
  LIBS explorer_panels explorer_resources platform_testing explorer_list_pane_host explorer_tree_pane_host
       explorer_tree_labels explorer_pane_host explorer_menu_watcher explorer_zip_host_tools
  SCREEN)
foreach(screen 320x240 480x640)
  fv_add_screen_test(explorer_zippanes_${screen}_test explorer_zippanes_test ${screen} ARGS --gtest_filter=*.Screenshots)
endforeach()
