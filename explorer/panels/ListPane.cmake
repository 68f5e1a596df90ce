# The list pane: typed-column list, file item helpers, worker threads and the pane itself.
target_sources(explorer_panels PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ColumnSort.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DeviceChangeRelay.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EditPermissions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FileWrappers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ItemFilters.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ItemTexts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ListCtrlEx.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ListWorker.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ThreadWorker.cpp)
target_link_libraries(explorer_panels PUBLIC platform_screen oleaut32)

# The list pane's other modes, each built once its source is there.
foreach(mode Registry:REGISTRY RecycleBin:RECYCLE Zip:ZIP)
  string(REPLACE ":" ";" parts ${mode})
  list(GET parts 0 file)
  list(GET parts 1 flag)
  if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/ListPanel${file}.cpp)
    target_sources(explorer_panels PRIVATE ${CMAKE_CURRENT_LIST_DIR}/ListPanel${file}.cpp)
    target_compile_definitions(explorer_panels PRIVATE FV_LIST_${flag})
  endif()
endforeach()
