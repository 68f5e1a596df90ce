# The built-in icons of the panes' image lists, each drawing as a small icon (16 and 32 pixels) and a large
# one (32 and 64 pixels); included from explorer/CMakeLists.txt.
foreach(drawing device device-open folder folder-open card my-documents my-music my-pictures windows-folder
                my-videos program-files app-data templates parent file-store network zip zip-open file file-lines
                file-locked reg-root reg-key reg-key-open reg-value reg-dword reg-dword-be reg-binary
                reg-resource-list reg-sz reg-expand-sz reg-multi-sz reg-key-link reg-value-blank recycle-bin)
  fv_art(explorer_resources pane-${drawing}-16.ico SOURCES resources/art/panes/${drawing}.svg SIZES 16 32)
  fv_art(explorer_resources pane-${drawing}-32.ico SOURCES resources/art/panes/${drawing}.svg SIZES 32 64)
endforeach()
