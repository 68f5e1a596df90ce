# The file operations and the recycle bin on the test device, checked with host tools (diff, fsck.fat, mtools).
fv_add_test(explorer_file_ops_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/RecycleBinFormat_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/CopyMove_test.cpp ${CMAKE_CURRENT_LIST_DIR}/DeleteRename_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/RecycleBin_test.cpp ${CMAKE_CURRENT_LIST_DIR}/Shredder_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/FSStats_test.cpp ${CMAKE_CURRENT_LIST_DIR}/Properties_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/CardRoom_test.cpp ${CMAKE_CURRENT_LIST_DIR}/EdgeItems_test.cpp
  LIBS explorer_panels explorer_resources platform_testing explorer_file_ops_fixture
  SERIAL ALONE)
# ALONE: it fills and empties folders of the card and of "\My Documents" that other tests list.
# The card's room is tested with encryption too.
fv_crypt_dlls_beside(explorer_file_ops_test)

# Another program holding a file open without sharing.
add_executable(fileops_holder ${CMAKE_CURRENT_LIST_DIR}/FileHolder.cpp)
target_compile_options(fileops_holder PRIVATE ${FV_WARNINGS})
target_link_libraries(fileops_holder PRIVATE -municode)
add_dependencies(explorer_file_ops_test fileops_holder)

# Timed copies and shreds and the copy's floor program, run by hand with bench-file-ops.
add_executable(file_ops_bench ${CMAKE_CURRENT_LIST_DIR}/FileOpsBench.cpp)
target_compile_options(file_ops_bench PRIVATE ${FV_WARNINGS})
target_link_libraries(file_ops_bench PRIVATE explorer_panels explorer_resources -municode)
add_executable(copy_floor ${CMAKE_CURRENT_LIST_DIR}/CopyFloor.cpp)
target_compile_options(copy_floor PRIVATE ${FV_WARNINGS})
target_link_libraries(copy_floor PRIVATE -municode)
