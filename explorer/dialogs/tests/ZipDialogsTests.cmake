# The ZIP options dialog on the test device: proposals in, the record out, every screen shape captured.
fv_add_test(explorer_zip_dialogs_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ZipOptionsDialog_test.cpp
  LIBS explorer_dialogs explorer_resources platform_testing
  SERIAL SCREEN)
