# Path, volume and special-folder helpers, folder walks, free names and the icon provider; included from
# CMakeLists.txt.
fv_add_test(explorer_panel_helpers_test
  SOURCES PanelPaths_test.cpp AttributeText_test.cpp FreeNames_test.cpp FolderWalks_test.cpp
          IconProvider_test.cpp
          SpecialFolders_test.cpp FolderEnum_test.cpp
  LIBS explorer_panels explorer_resources platform_testing explorer_temp_folder)
