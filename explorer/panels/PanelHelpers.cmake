# Path, volume and special-folder helpers, folder walks, free names and the icon provider; included from
# CMakeLists.txt.
target_sources(explorer_panels PRIVATE
  AttributeText.cpp
  IconProvider.cpp
  FolderEnum.cpp
  FolderWalks.cpp
  FreeNames.cpp
  PanelPaths.cpp
  SpecialFolders.cpp
  VolumeCache.cpp)
