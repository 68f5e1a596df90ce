# The ZIP layer's tests: archives written here are checked with Info-ZIP and Python's zipfile, archives of those
# tools are read here (both run as host programs from the test).
fv_add_test(explorer_zip_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ZipEntryText_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ZipWriter_test.cpp ${CMAKE_CURRENT_LIST_DIR}/ZipReader_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ZipFile_test.cpp ${CMAKE_CURRENT_LIST_DIR}/ZipAddPlan_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ZipGUI_test.cpp ${CMAKE_CURRENT_LIST_DIR}/ZipTimes_test.cpp
  LIBS explorer_storage explorer_resources platform_testing explorer_zip_host_tools)
# DOS times under a zone with summer time, where a July and a January entry have different offsets.
add_test(NAME explorer_zip_summer_time_test COMMAND ${FV_RUN_GTEST} ${CMAKE_SOURCE_DIR}/scripts/wine-run
         $<TARGET_FILE:explorer_zip_test> --gtest_filter=ZipSummerTime.*)
set(_zip_summer_env ${FV_TEST_ENV})
list(TRANSFORM _zip_summer_env REPLACE "^TZ=.*" "TZ=Europe/Berlin")
set_tests_properties(explorer_zip_summer_time_test PROPERTIES FIXTURES_REQUIRED device
                     ENVIRONMENT "${_zip_summer_env}" TIMEOUT 600)

# Create, extract and browse timed by bench-zip against Info-ZIP; run by hand.
add_executable(zip_bench ${CMAKE_CURRENT_LIST_DIR}/ZipBench.cpp)
target_compile_options(zip_bench PRIVATE ${FV_WARNINGS})
target_link_libraries(zip_bench PRIVATE explorer_storage explorer_resources -municode)
# The same jobs with zlib alone, the benchmark's floor.
add_executable(zip_floor ${CMAKE_CURRENT_LIST_DIR}/ZipFloor.cpp)
target_compile_options(zip_floor PRIVATE ${FV_WARNINGS})
target_link_libraries(zip_floor PRIVATE zlib_static -municode)
