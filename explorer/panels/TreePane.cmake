# The tree pane: its file-system nodes, drawing, input and change handling; included from CMakeLists.txt.
target_sources(explorer_panels PRIVATE
  TreePanel.cpp
  TreePanelArchive.cpp
  TreePanelDraw.cpp
  TreePanelEdit.cpp
  TreePanelFill.cpp
  TreePanelMenus.cpp
  TreePanelShell.cpp)
