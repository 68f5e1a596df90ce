# The tree pane in a real window, driven on the test device: it needs the screen to itself.
fv_add_test(explorer_treepanel_test
  SOURCES TreePanel_test.cpp TreePaneHost.cpp TreePaneTest.cpp TreeLabels.cpp PaneHost.cpp TempFolder.cpp
  LIBS explorer_panels explorer_resources platform_testing
  SCREEN)
add_test(NAME explorer_treepanel_480x640_test
  COMMAND ${CMAKE_SOURCE_DIR}/scripts/run-on-screen 480x640 $<TARGET_FILE:explorer_treepanel_test>
          --gtest_filter=TreePanel.Screenshots:TreePanel.DeviceNode*)
set_tests_properties(explorer_treepanel_480x640_test PROPERTIES FIXTURES_REQUIRED device
  ENVIRONMENT "${FV_TEST_ENV};FV_DEFAULT_DESKTOP=1"
  TIMEOUT 300 RUN_SERIAL TRUE)

# The tree pane's node menus and their commands, held with the stylus; screenshots at three screen sizes.
fv_add_test(explorer_treemenus_test
  SOURCES TreeMenus_test.cpp TreePaneHost.cpp TreePaneTest.cpp TreeLabels.cpp PaneHost.cpp TempFolder.cpp MenuWatcher.cpp
  LIBS explorer_panels explorer_resources platform_testing
  SCREEN)
# The stylus holds run at 320x240 too; at 480x640 the menu and the selected node's box.
foreach(screen 320x240 480x640)
  set(filter TreeMenus.Screenshots:TreeMenus.TheSelectedNodesBox*)
  if(screen STREQUAL "320x240")
    set(filter ${filter}:TreeMenus.EachNodeKind*)
  endif()
  add_test(NAME explorer_treemenus_${screen}_test
    COMMAND ${CMAKE_SOURCE_DIR}/scripts/run-on-screen ${screen} $<TARGET_FILE:explorer_treemenus_test>
            --gtest_filter=${filter})
  set_tests_properties(explorer_treemenus_${screen}_test PROPERTIES FIXTURES_REQUIRED device
    ENVIRONMENT "${FV_TEST_ENV};FV_DEFAULT_DESKTOP=1"
    TIMEOUT 300 RUN_SERIAL TRUE)
endforeach()
