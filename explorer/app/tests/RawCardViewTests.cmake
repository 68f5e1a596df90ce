# The card read through its image with raw FAT access on, end to end in the real program; included from
# CMakeLists.txt.
fv_add_test(explorer_raw_card_view_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/RawCardView_test.cpp
  LIBS explorer_core platform_testing
  SERIAL SCREEN)
add_dependencies(explorer_raw_card_view_test Ferrovane)
