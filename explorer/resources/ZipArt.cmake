# The ZIP options dialog, the ZIP texts, the panes' ZIP menus and the ZIP windows' header icon (32 and 64 pixels);
# included from explorer/CMakeLists.txt.
foreach(size 32 64)
  fv_art(explorer_resources zip-archive-${size}.ico SOURCES resources/art/zip-archive.svg SIZES ${size})
endforeach()
