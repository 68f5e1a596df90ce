# zlib from the mingw-w64 package, minizip from Debian's zlib sources, GoogleTest from Debian's sources.

find_path(ZLIB_INCLUDE_DIR zlib.h REQUIRED)
find_library(ZLIB_STATIC_LIBRARY NAMES libz.a REQUIRED)
add_library(zlib_static STATIC IMPORTED GLOBAL)
set_target_properties(zlib_static PROPERTIES IMPORTED_LOCATION ${ZLIB_STATIC_LIBRARY}
                      INTERFACE_INCLUDE_DIRECTORIES ${ZLIB_INCLUDE_DIR})

set(FV_ZLIB_SRC ${CMAKE_BINARY_DIR}/_deps/zlib-src)
if(NOT EXISTS ${FV_ZLIB_SRC}/contrib/minizip/unzip.c)
  execute_process(COMMAND ${CMAKE_SOURCE_DIR}/scripts/fetch-zlib-source ${CMAKE_BINARY_DIR}/_deps
                  RESULT_VARIABLE _fetch_rc)
  if(NOT _fetch_rc EQUAL 0)
    message(FATAL_ERROR "could not fetch Debian's zlib sources for minizip")
  endif()
endif()
set(_mz ${FV_ZLIB_SRC}/contrib/minizip)
add_library(minizip STATIC ${_mz}/unzip.c ${_mz}/zip.c ${_mz}/ioapi.c ${_mz}/iowin32.c)
target_include_directories(minizip PUBLIC ${_mz})
target_compile_definitions(minizip PRIVATE NOCRYPT=0)
target_compile_options(minizip PRIVATE -w)
target_link_libraries(minizip PUBLIC zlib_static)

set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/_deps/googletest EXCLUDE_FROM_ALL)
# Test code, compiled like the tests (cmake/Precompiled.cmake).
target_compile_options(gtest PRIVATE -Og)
target_compile_options(gtest_main PRIVATE -Og)
