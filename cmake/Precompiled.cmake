# Precompiled headers: much of a translation unit's time goes into parsing the platform and standard headers,
# so the program libraries, the programs and the benchmarks share one precompiled header, and the test programs
# another that adds GoogleTest, the larger part of a test file's time; each is built once. They are
# force-included and change no meaning: every file still includes what it uses, which a build configured with
# -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON checks.
#
# The programs' header holds nothing that brings in the C runtime's wchar.h (<string>, <memory>, <mutex>,
# GoogleTest): from a precompiled header GCC 12 no longer treats wchar.h as a system header, and a false
# -Warray-bounds in its inline wmemcpy then shows wherever a short wstring is built. The tests' header does
# bring it in, so the files that take it have the runtime's headers declare their small functions without
# inline bodies (__CRT__NO_INLINE); a diagnostic pragma around the include is not kept in a precompiled header.
#   fv_precompiled_headers(<target>...)       the programs' header
#   fv_test_build_settings(<target>...)       the tests' header, for targets whose files include GoogleTest
#
# Test code is compiled with -Og: at -O3 a test file spent most of its time optimising code that waits on the
# programs under test (half the time at -Og). The code under test keeps the programs' -O3, as it comes from
# their libraries. The tests' header is compiled the same way, since a header precompiled at another level
# is not taken.
set(FV_PRECOMPILED_HEADERS <windows.h> <commctrl.h> <algorithm> <cmath> <cstdint> <cstdio> <cstdlib> <cstring>
    <functional> <map> <set> <vector>)
file(WRITE ${CMAKE_BINARY_DIR}/precompiled/empty.cpp "")
add_library(fv_precompiled OBJECT ${CMAKE_BINARY_DIR}/precompiled/empty.cpp)
target_compile_options(fv_precompiled PRIVATE ${FV_WARNINGS})
target_precompile_headers(fv_precompiled PRIVATE ${FV_PRECOMPILED_HEADERS})

add_library(fv_test_precompiled OBJECT ${CMAKE_BINARY_DIR}/precompiled/empty.cpp)
target_compile_options(fv_test_precompiled PRIVATE ${FV_WARNINGS} -Og)
target_compile_definitions(fv_test_precompiled PRIVATE __CRT__NO_INLINE)
target_link_libraries(fv_test_precompiled PRIVATE GTest::gtest)
target_precompile_headers(fv_test_precompiled PRIVATE ${FV_PRECOMPILED_HEADERS} <gtest/gtest.h>)

function(fv_precompiled_headers)
  foreach(target ${ARGN})
    target_precompile_headers(${target} REUSE_FROM fv_precompiled)
  endforeach()
endfunction()

function(fv_test_build_settings)
  foreach(target ${ARGN})
    target_compile_definitions(${target} PRIVATE __CRT__NO_INLINE)
    target_compile_options(${target} PRIVATE -Og)
    target_precompile_headers(${target} REUSE_FROM fv_test_precompiled)
  endforeach()
endfunction()
