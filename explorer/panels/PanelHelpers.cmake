# Path, volume and special-folder helpers, folder walks, free names, the icon provider and the properties
# handler; included from CMakeLists.txt.
target_sources(explorer_panels PRIVATE
  AttributeText.cpp
  IconProvider.cpp
  IconStrip.cpp
  FolderEnum.cpp
  FolderWalks.cpp
  FreeNames.cpp
  PanelPaths.cpp
  PropertiesHook.cpp
  SpecialFolders.cpp
  VolumeCache.cpp)
