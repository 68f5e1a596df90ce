# The worksheets end to end on the test device (the program built first).
fv_add_test(calc_Worksheets_test SOURCES tests/Worksheets_test.cpp
            LIBS platform_testing calc_program_fixture calc_host_python SERIAL SCREEN)
add_dependencies(calc_Worksheets_test Abacor)

# The worksheets' pieces without a window: row texts, quadratic roots, graph range, CSV files, regression curves.
fv_add_test(calc_WorksheetPieces_test
  SOURCES tests/WorksheetField_test.cpp tests/QuadraticSolution_test.cpp tests/GraphRange_test.cpp
          tests/StatisticsCsv_test.cpp tests/RegressionDialog_test.cpp
  LIBS calc_screens calc_resources calc_host_python)

# The same on a 480x640 device (192 dpi) and a landscape one, each screen a desktop of its size, for their
# screenshots and sizes.
foreach(screen 480x640 320x240 480x480)
  fv_add_screen_test(calc_Worksheets_${screen}_test calc_Worksheets_test ${screen} TIMEOUT 900)
endforeach()
