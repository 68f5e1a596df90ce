# The tree pane in a real window, driven on the test device: it needs the screen to itself.
fv_add_test(explorer_treepanel_test
  SOURCES TreePanel_test.cpp
  LIBS explorer_panels explorer_resources platform_testing explorer_tree_pane_host explorer_tree_labels
       explorer_pane_host explorer_temp_folder
  SCREEN)
fv_add_screen_test(explorer_treepanel_480x640_test explorer_treepanel_test 480x640
  ARGS --gtest_filter=TreePanel.Screenshots:TreePanel.DeviceNode*)

# The tree pane's node menus and their commands, held with the stylus; screenshots at three screen sizes.
fv_add_test(explorer_treemenus_test
  SOURCES TreeMenus_test.cpp
  LIBS explorer_panels explorer_resources platform_testing explorer_tree_pane_host explorer_tree_labels
       explorer_pane_host explorer_temp_folder explorer_menu_watcher
  SCREEN)
# The stylus holds run at 320x240 too; at 480x640 the menu and the selected node's box.
foreach(screen 320x240 480x640)
  set(filter TreeMenus.Screenshots:TreeMenus.TheSelectedNodesBox*)
  if(screen STREQUAL "320x240")
    set(filter ${filter}:TreeMenus.EachNodeKind*)
  endif()
  fv_add_screen_test(explorer_treemenus_${screen}_test explorer_treemenus_test ${screen} ARGS --gtest_filter=${filter})
endforeach()
