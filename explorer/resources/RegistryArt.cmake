# The registry listing's menus and texts, the value editors and the new-key dialog with their header icon
# (32 and 64 pixels); included from explorer/CMakeLists.txt.
foreach(size 32 64)
  fv_art(explorer_resources reg-editor-${size}.ico SOURCES resources/art/reg-editor.svg SIZES ${size})
endforeach()
