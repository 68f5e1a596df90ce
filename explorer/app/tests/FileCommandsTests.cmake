# The file commands of the real program, end to end: copy and paste, the recycle bin, encryption; included
# from CMakeLists.txt.
# ALONE: with other tests beside it on a loaded machine, the list now and then keeps the folder it showed after
# the address bar's Go (the tap that makes it the active pane was taken; the cause is not found yet).
fv_add_test(explorer_file_commands_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/FileCommands_test.cpp
  LIBS explorer_core platform_testing
  SERIAL SCREEN ALONE)
add_dependencies(explorer_file_commands_test Ferrovane)
