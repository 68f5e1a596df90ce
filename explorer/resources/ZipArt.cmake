# The ZIP options dialog, the ZIP texts, the panes' ZIP menus and the ZIP windows' header icon (32 and 64 pixels);
# included from explorer/CMakeLists.txt.
set_property(SOURCE resources/Ferrovane.rc APPEND PROPERTY OBJECT_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/resources/ZipResources.rc ${CMAKE_CURRENT_SOURCE_DIR}/resources/ZipIds.h
  ${CMAKE_CURRENT_SOURCE_DIR}/resources/ZipPanes.rc ${CMAKE_CURRENT_SOURCE_DIR}/resources/ZipPaneIds.h)
foreach(size 32 64)
  fv_art(explorer_resources zip-archive-${size}.ico SOURCES resources/art/zip-archive.svg SIZES ${size})
endforeach()
