# The start-up benchmark against a floor program making the same windows plainly (run by bench/bench-startup,
# not by ctest); included from CMakeLists.txt.
add_executable(FloorWindow WIN32 bench/FloorWindow.cpp)
target_link_libraries(FloorWindow PRIVATE comctl32)
target_link_options(FloorWindow PRIVATE -municode)
add_executable(StartupBench bench/StartupBench.cpp)
target_link_libraries(StartupBench PRIVATE explorer_core platform_testing psapi -municode)
set_target_properties(FloorWindow StartupBench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/bench)
add_dependencies(StartupBench Ferrovane FloorWindow)
