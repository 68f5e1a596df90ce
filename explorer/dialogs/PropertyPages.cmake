# The file, folder and cluster-chain property pages and their sheets; included from CMakeLists.txt.
target_sources(explorer_dialogs PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ClusterChainPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FilePropertyPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FolderPropertyPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PropertyGeneralPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PropertyPageFrame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PropertySheets.cpp)
