# The main window's resources and drawings (both sizes); included from explorer/CMakeLists.txt.
# The menu-bar and toolbar resource types.
target_include_directories(explorer_resources PRIVATE ${CMAKE_SOURCE_DIR})
set(FV_MW_ART resources/art/mainwin)
foreach(size 16 32)
  fv_art(explorer_resources cmdbar-${size}.bmp SIZE ${size}x${size} DEPTH 24 MASK "#FEFEFE"
    SOURCES ${FV_MW_ART}/cut.svg ${FV_MW_ART}/copy.svg ${FV_MW_ART}/paste.svg ${FV_MW_ART}/delete.svg)
  fv_art(explorer_resources toolbar-${size}.bmp SIZE ${size}x${size} DEPTH 24 MASK "#FEFEFE"
    SOURCES ${FV_MW_ART}/layout-single.svg ${FV_MW_ART}/layout-vertical.svg ${FV_MW_ART}/layout-horizontal.svg
            ${FV_MW_ART}/layout-quadro.svg ${FV_MW_ART}/spare-1.svg ${FV_MW_ART}/spare-2.svg
            ${FV_MW_ART}/properties.svg ${FV_MW_ART}/new-folder.svg ${FV_MW_ART}/minimize.svg)
  foreach(kind "" "-off")
    fv_art(explorer_resources header${kind}-${size}.bmp SIZE ${size}x${size} DEPTH 24 MASK "#FEFEFE"
      SOURCES ${FV_MW_ART}/hdr-menu${kind}.svg ${FV_MW_ART}/hdr-navigate${kind}.svg ${FV_MW_ART}/hdr-back${kind}.svg
              ${FV_MW_ART}/hdr-refresh${kind}.svg ${FV_MW_ART}/hdr-forward${kind}.svg ${FV_MW_ART}/hdr-up${kind}.svg)
  endforeach()
  foreach(drawing addr-go addr-idle addr-busy-1 addr-busy-2 addr-busy-3 addr-busy-4)
    fv_art(explorer_resources ${drawing}-${size}.ico SOURCES ${FV_MW_ART}/${drawing}.svg SIZES ${size})
  endforeach()
endforeach()
foreach(size 32 64)
  fv_art(explorer_resources about-${size}.ico SOURCES ${FV_MW_ART}/about.svg SIZES ${size})
endforeach()
