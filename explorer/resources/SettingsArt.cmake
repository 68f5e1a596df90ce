# The settings pages' and profile dialogs' resources and icons (16, 32 and 64 pixels); included from
# explorer/CMakeLists.txt.
foreach(drawing settings-page settings-sounds settings-buttons settings-shred settings-debug settings-bin profile
                profile-active)
  foreach(size 32 64)
    fv_art(explorer_resources ${drawing}-${size}.ico SOURCES resources/art/${drawing}.svg SIZES ${size})
  endforeach()
endforeach()
foreach(drawing profile profile-active)
  fv_art(explorer_resources ${drawing}-16.ico SOURCES resources/art/${drawing}.svg SIZES 16)
endforeach()
