# The registry listing's menus and texts, the value editors and the new-key dialog with their header icon
# (32 and 64 pixels); included from explorer/CMakeLists.txt.
set_property(SOURCE resources/Ferrovane.rc APPEND PROPERTY OBJECT_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/resources/RegistryResources.rc ${CMAKE_CURRENT_SOURCE_DIR}/resources/RegistryIds.h)
foreach(size 32 64)
  fv_art(explorer_resources reg-editor-${size}.ico SOURCES resources/art/reg-editor.svg SIZES ${size})
endforeach()
