# The file commands of the real program, end to end: copy and paste, the recycle bin, encryption; included
# from CMakeLists.txt.
fv_add_test(explorer_file_commands_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/FileCommands_test.cpp
  LIBS explorer_core platform_testing
  SERIAL SCREEN)
add_dependencies(explorer_file_commands_test Ferrovane)
