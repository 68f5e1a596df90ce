# The folder field and its tree in real windows on the test device; captured on each screen shape.
fv_add_test(explorer_folder_combo_test
  SOURCES FolderCombo_test.cpp TempFolder.cpp TreeLabels.cpp
  LIBS explorer_panels explorer_resources platform_testing
  SCREEN)
foreach(screen 320x240 480x640)
  add_test(NAME explorer_folder_combo_${screen}_test
    COMMAND ${CMAKE_SOURCE_DIR}/scripts/run-on-screen ${screen} $<TARGET_FILE:explorer_folder_combo_test>
            --gtest_filter=FolderCombo.Screenshot:FolderCombo.TappingAFolder*)
  set_tests_properties(explorer_folder_combo_${screen}_test PROPERTIES FIXTURES_REQUIRED device
    ENVIRONMENT "${FV_TEST_ENV};FV_DEFAULT_DESKTOP=1" TIMEOUT 300 RUN_SERIAL TRUE)
endforeach()
