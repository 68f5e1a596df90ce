# Precompiled headers: much of a translation unit's time goes into parsing the platform and standard headers,
# so the program libraries, the programs and the test programs share one precompiled header, built once. It is
# force-included and changes no meaning: every file still includes what it uses, which a build configured with
# -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON checks.
#
# It holds no header that brings in the C runtime's wchar.h (<string>, <memory>, <mutex>, GoogleTest): from a
# precompiled header GCC 12 no longer treats wchar.h as a system header, and a false -Warray-bounds in its
# inline wmemcpy then shows wherever a short wstring is built.
#   fv_precompiled_headers(<target>...)
file(WRITE ${CMAKE_BINARY_DIR}/precompiled/empty.cpp "")
add_library(fv_precompiled OBJECT ${CMAKE_BINARY_DIR}/precompiled/empty.cpp)
target_compile_options(fv_precompiled PRIVATE ${FV_WARNINGS})
target_precompile_headers(fv_precompiled PRIVATE <windows.h> <commctrl.h> <algorithm> <cmath> <cstdint> <cstdio>
                          <cstdlib> <cstring> <functional> <map> <set> <vector>)

function(fv_precompiled_headers)
  foreach(target ${ARGN})
    target_precompile_headers(${target} REUSE_FROM fv_precompiled)
  endforeach()
endfunction()
