# The file operations and the recycle-bin store; included from CMakeLists.txt.
target_sources(explorer_panels PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/FSGUI.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FSGUICopy.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FSGUICrypt.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FSGUIShred.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FSStats.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FileOpProgress.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FSGUIProperties.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FileProps.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RecycleBin.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RecycleBinFormat.cpp)
