# The panes' registry browsing: the list's registry mode, the tree's registry nodes, their shared helpers and
# the registry editors' hook; included from CMakeLists.txt.
target_sources(explorer_panels PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ListPanelRegistry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RegItemInfo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RegValueData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RegistryEditors.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TreePanelRegistry.cpp)

# The registry listing against "reg query" (run by bench/bench-registry, not by ctest).
add_executable(RegistryPaneBench bench/RegistryPaneBench.cpp tests/ListPaneHost.cpp tests/PaneHost.cpp)
set_target_properties(RegistryPaneBench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/bench)
target_compile_options(RegistryPaneBench PRIVATE ${FV_WARNINGS})
target_link_libraries(RegistryPaneBench PRIVATE explorer_panels explorer_resources platform_testing -municode)
