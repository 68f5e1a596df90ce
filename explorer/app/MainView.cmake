# The start-up benchmark; included from CMakeLists.txt.
include(bench/StartupBench.cmake)
