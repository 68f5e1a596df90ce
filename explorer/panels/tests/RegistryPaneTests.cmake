# The list pane's registry mode and the tree's registry nodes in real windows on the test device, with the
# real editors; the list is captured on three screens.
fv_add_test(explorer_registry_panes_test
  SOURCES ListPanelRegistry_test.cpp TreePanelRegistry_test.cpp ListPaneHost.cpp TreePaneHost.cpp TreePaneTest.cpp TreeLabels.cpp PaneHost.cpp MenuWatcher.cpp
          ${CMAKE_SOURCE_DIR}/explorer/dialogs/tests/DialogScript.cpp
  LIBS explorer_dialogs explorer_resources platform_testing
  SERIAL SCREEN)
foreach(screen 320x240 480x640)
  add_test(NAME explorer_registry_panes_${screen}_test
    COMMAND ${CMAKE_SOURCE_DIR}/scripts/run-on-screen ${screen} $<TARGET_FILE:explorer_registry_panes_test>
            --gtest_filter=ListPanelRegistry.Screenshots:ListPanelRegistry.KeyShows*:TreePanelRegistry.*)
  set_tests_properties(explorer_registry_panes_${screen}_test PROPERTIES FIXTURES_REQUIRED device
    ENVIRONMENT "${FV_TEST_ENV};FV_DEFAULT_DESKTOP=1"
    TIMEOUT 300 RUN_SERIAL TRUE)
endforeach()
