# The ZIP layer's tests: archives written here are checked with Info-ZIP and Python's zipfile, archives of those
# tools are read here (both run as host programs from the test).
fv_add_test(explorer_zip_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ZipHostTools.cpp ${CMAKE_CURRENT_LIST_DIR}/ZipEntryText_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ZipWriter_test.cpp ${CMAKE_CURRENT_LIST_DIR}/ZipReader_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ZipFile_test.cpp ${CMAKE_CURRENT_LIST_DIR}/ZipAddPlan_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ZipGUI_test.cpp
  LIBS explorer_storage explorer_resources platform_testing)
