# The registry value editors and the new-key dialog on the test device, with captures on three screens.
fv_add_test(explorer_reg_dialogs_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/RegEditors_test.cpp ${CMAKE_CURRENT_LIST_DIR}/DialogScript.cpp
  LIBS explorer_dialogs explorer_resources platform_testing
  SERIAL SCREEN)
foreach(screen 320x240 480x640)
  add_test(NAME explorer_reg_dialogs_${screen}_test
    COMMAND ${CMAKE_SOURCE_DIR}/scripts/run-on-screen ${screen} $<TARGET_FILE:explorer_reg_dialogs_test>
            --gtest_filter=RegEditors.Screenshots:RegEditors.DwordTypingStepsAndBases)
  set_tests_properties(explorer_reg_dialogs_${screen}_test PROPERTIES FIXTURES_REQUIRED device
    ENVIRONMENT "${FV_TEST_ENV};FV_DEFAULT_DESKTOP=1"
    TIMEOUT 300 RUN_SERIAL TRUE)
endforeach()
