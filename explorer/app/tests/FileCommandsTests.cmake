# The file commands of the real program, end to end: copy and paste, the recycle bin, encryption; included
# from CMakeLists.txt.
# ALONE: on a loaded machine the program's restore of the remembered folders is still going on after the lists
# fill, and the tree selections it makes rewrite the address bar a test has just typed a folder into; a test
# cannot yet see when the restore ends.
fv_add_test(explorer_file_commands_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/FileCommands_test.cpp
  LIBS explorer_core platform_testing
  SERIAL SCREEN ALONE)
add_dependencies(explorer_file_commands_test Ferrovane)
