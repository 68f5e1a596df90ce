# The checked data transfer: whole copies, injected read and write failures, a full card, cancel.
fv_add_test(explorer_file_transfer_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/FileTransfer_test.cpp
  LIBS explorer_storage explorer_resources platform_testing)

# The targets of copies and extractions: work files on the target's volume, items named like the work folder,
# the work folder removed while listed. OWN_DEVICE: it fills the card that other tests list.
fv_add_test(explorer_copy_targets_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/CopyTargets_test.cpp
  LIBS explorer_storage explorer_resources platform_testing explorer_zip_host_tools
  OWN_DEVICE)
