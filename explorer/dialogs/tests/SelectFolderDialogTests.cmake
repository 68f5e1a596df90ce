# The folder selection dialog on the test device; captured on each screen shape.
fv_add_test(explorer_select_folder_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/SelectFolderDialog_test.cpp ${CMAKE_CURRENT_LIST_DIR}/DialogScript.cpp
          ${CMAKE_CURRENT_LIST_DIR}/TextPicture.cpp
  LIBS explorer_dialogs explorer_resources platform_testing
  SCREEN)
foreach(screen 320x240 480x640)
  add_test(NAME explorer_select_folder_${screen}_test
    COMMAND ${CMAKE_SOURCE_DIR}/scripts/run-on-screen ${screen} $<TARGET_FILE:explorer_select_folder_test>
            --gtest_filter=SelectFolderDialog.Screenshots:SelectFolderDialog.AFolderPicked*)
  set_tests_properties(explorer_select_folder_${screen}_test PROPERTIES FIXTURES_REQUIRED device
    ENVIRONMENT "${FV_TEST_ENV};FV_DEFAULT_DESKTOP=1" TIMEOUT 300 RUN_SERIAL TRUE)
endforeach()
