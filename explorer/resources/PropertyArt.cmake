# The property pages' resources: header icons (32 and 64 pixels) and the cluster list's icons (16 and 32
# pixels); included from explorer/CMakeLists.txt.
foreach(size 32 64)
  fv_art(explorer_resources properties-${size}.ico SOURCES resources/art/properties.svg SIZES ${size})
endforeach()
foreach(drawing cluster cluster-fragmented)
  foreach(size 16 32)
    fv_art(explorer_resources ${drawing}-${size}.ico SOURCES resources/art/${drawing}.svg SIZES ${size})
  endforeach()
endforeach()
