# The target side of copies and extractions, the shared transfer buffer and the checked data transfer of the
# file operations; included from CMakeLists.txt.
target_sources(explorer_storage PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CopyTargets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TargetFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TransferBuffer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FileTransfer.cpp)
