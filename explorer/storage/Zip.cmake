# The ZIP layer: reader facade over minizip, our own writer over zlib's raw deflate, the archive model and
# cache, and the user operations with their progress windows.
target_sources(explorer_storage PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ZipAddPlan.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZipArchiveCache.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZipFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZipGUI.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZipEntryText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZipReadFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZipReader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZipTimes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZipWriter.cpp)
target_link_libraries(explorer_storage PUBLIC minizip zlib_static)
