# The settings pages' resources and header icons (32 and 64 pixels); included from explorer/CMakeLists.txt.
set_property(SOURCE resources/Ferrovane.rc APPEND PROPERTY OBJECT_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/resources/SettingsPages.rc ${CMAKE_CURRENT_SOURCE_DIR}/resources/SettingsIds.h)
foreach(drawing settings-page settings-sounds settings-buttons)
  foreach(size 32 64)
    fv_art(explorer_resources ${drawing}-${size}.ico SOURCES resources/art/${drawing}.svg SIZES ${size})
  endforeach()
endforeach()
