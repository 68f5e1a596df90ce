# The list pane's recycle-bin mode in a real window, driven like the folder listing; included from
# CMakeLists.txt.
fv_add_test(explorer_recyclepane_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ListPanelRecycleBin_test.cpp ${CMAKE_CURRENT_LIST_DIR}/ListPaneHost.cpp
          ${CMAKE_CURRENT_LIST_DIR}/PaneHost.cpp ${CMAKE_CURRENT_LIST_DIR}/FileOpsFixture.cpp
          ${CMAKE_CURRENT_LIST_DIR}/MenuWatcher.cpp
  LIBS explorer_panels explorer_resources platform_testing
  SCREEN)
foreach(screen 320x240 480x640)
  add_test(NAME explorer_recyclepane_${screen}_test
    COMMAND ${CMAKE_SOURCE_DIR}/scripts/run-on-screen ${screen} $<TARGET_FILE:explorer_recyclepane_test>
            --gtest_filter=RecycleBinPane.Screenshots:RecycleBinPane.FoldersComeFirst*)
  set_tests_properties(explorer_recyclepane_${screen}_test PROPERTIES FIXTURES_REQUIRED device
    ENVIRONMENT "${FV_TEST_ENV};FV_DEFAULT_DESKTOP=1"
    TIMEOUT 300 RUN_SERIAL TRUE)
endforeach()
