# The list pane's registry mode and the tree's registry nodes in real windows on the test device, with the
# real editors; the list is captured on three screens.
fv_add_test(explorer_registry_panes_test
  SOURCES ListPanelRegistry_test.cpp TreePanelRegistry_test.cpp
  LIBS explorer_dialogs explorer_resources platform_testing explorer_list_pane_host explorer_tree_pane_host
       explorer_tree_labels explorer_pane_host explorer_menu_watcher explorer_dialog_script
  SERIAL SCREEN)
foreach(screen 320x240 480x640)
  fv_add_screen_test(explorer_registry_panes_${screen}_test explorer_registry_panes_test ${screen}
    ARGS --gtest_filter=ListPanelRegistry.Screenshots:ListPanelRegistry.KeyShows*:TreePanelRegistry.*)
endforeach()
