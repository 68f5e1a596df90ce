# Tests of the favourites and the menu cache; included from CMakeLists.txt.
fv_add_test(explorer_favorites_test
  SOURCES Favorites_test.cpp
  LIBS explorer_core explorer_resources
  SERIAL)
