# The password dialogs' and the encryption progress window's resources and header icons (32 and 64 pixels);
# included from explorer/CMakeLists.txt.
foreach(drawing crypt-lock crypt-progress)
  foreach(size 32 64)
    fv_art(explorer_resources ${drawing}-${size}.ico SOURCES resources/art/${drawing}.svg SIZES ${size})
  endforeach()
endforeach()
