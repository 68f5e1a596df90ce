# The tree pane in a real window, driven on the test device: it needs the screen to itself.
fv_add_test(explorer_treepanel_test
  SOURCES TreePanel_test.cpp TreePaneHost.cpp PaneHost.cpp TempFolder.cpp
  LIBS explorer_panels explorer_resources platform_testing
  SCREEN)
add_test(NAME explorer_treepanel_480x640_test
  COMMAND ${CMAKE_SOURCE_DIR}/scripts/run-on-screen 480x640 $<TARGET_FILE:explorer_treepanel_test>
          --gtest_filter=TreePanel.Screenshots:TreePanel.DeviceNode*)
set_tests_properties(explorer_treepanel_480x640_test PROPERTIES FIXTURES_REQUIRED device
  ENVIRONMENT "${FV_TEST_ENV};FV_DEFAULT_DESKTOP=1"
  TIMEOUT 300 RUN_SERIAL TRUE)
