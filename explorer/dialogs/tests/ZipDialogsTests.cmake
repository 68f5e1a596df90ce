# The ZIP options dialog on the test device: proposals in, the record out, every screen shape captured.
fv_add_test(explorer_zip_dialogs_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ZipOptionsDialog_test.cpp ${CMAKE_CURRENT_LIST_DIR}/DialogScript.cpp
  LIBS explorer_dialogs explorer_resources platform_testing
  SERIAL SCREEN)
# Labels and check boxes on the real screens of other sizes, each captured.
foreach(screen 240x240 320x240 480x640)
  add_test(NAME explorer_zip_dialogs_${screen}_test
    COMMAND ${CMAKE_SOURCE_DIR}/scripts/run-on-screen ${screen} $<TARGET_FILE:explorer_zip_dialogs_test>
            --gtest_filter=ZipOptionsDialog.LabelsAndCheckBoxTextsFitOnThisScreen)
  set_tests_properties(explorer_zip_dialogs_${screen}_test PROPERTIES FIXTURES_REQUIRED device
    ENVIRONMENT "${FV_TEST_ENV};FV_DEFAULT_DESKTOP=1"
    TIMEOUT 300 RUN_SERIAL TRUE)
endforeach()
