# The panes' ZIP views in real windows, checked against Info-ZIP and Python (run as host programs).
fv_add_test(explorer_zippanes_test
  SOURCES ListPanelZip_test.cpp TreePanelArchive_test.cpp ListPaneHost.cpp TreePaneHost.cpp TreePaneTest.cpp TreeLabels.cpp PaneHost.cpp MenuWatcher.cpp
          ${CMAKE_SOURCE_DIR}/explorer/storage/tests/ZipHostTools.cpp
  LIBS explorer_panels explorer_resources platform_testing
  SCREEN)
foreach(screen 320x240 480x640)
  add_test(NAME explorer_zippanes_${screen}_test
    COMMAND ${CMAKE_SOURCE_DIR}/scripts/run-on-screen ${screen} $<TARGET_FILE:explorer_zippanes_test>
            --gtest_filter=*.Screenshots)
  set_tests_properties(explorer_zippanes_${screen}_test PROPERTIES FIXTURES_REQUIRED device
    ENVIRONMENT "${FV_TEST_ENV};FV_DEFAULT_DESKTOP=1"
    TIMEOUT 300 RUN_SERIAL TRUE)
endforeach()
