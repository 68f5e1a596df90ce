# The favourites and the menu cache of the main window; included from explorer/CMakeLists.txt.
target_sources(explorer_core PRIVATE core/Favorites.cpp core/MenuCache.cpp)
