# Path, volume and special-folder helpers, folder walks and free names; included from CMakeLists.txt.
target_sources(explorer_panels PRIVATE
  AttributeText.cpp
  FolderEnum.cpp
  FolderWalks.cpp
  FreeNames.cpp
  PanelPaths.cpp
  SpecialFolders.cpp
  VolumeCache.cpp)
