# The panes' ZIP views in real windows, checked against Info-ZIP and Python (run as host programs).
fv_add_test(explorer_zippanes_test
  SOURCES ListPanelZip_test.cpp TreePanelArchive_test.cpp ListPaneHost.cpp TreePaneHost.cpp TreePaneTest.cpp TreeLabels.cpp PaneHost.cpp MenuWatcher.cpp
          ${CMAKE_SOURCE_DIR}/explorer/storage/tests/ZipHostTools.cpp
  LIBS explorer_panels explorer_resources platform_testing
  SCREEN)
foreach(screen 320x240 480x640)
  fv_add_screen_test(explorer_zippanes_${screen}_test explorer_zippanes_test ${screen} ARGS --gtest_filter=*.Screenshots)
endforeach()
