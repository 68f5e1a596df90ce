# The checked data transfer: whole copies, injected read and write failures, a full card, cancel.
fv_add_test(explorer_file_transfer_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/FileTransfer_test.cpp
  LIBS explorer_storage explorer_resources platform_testing)
