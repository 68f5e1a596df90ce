# The worksheets end to end on the test device (the program built first).
fv_add_test(calc_Worksheets_test SOURCES tests/Worksheets_test.cpp tests/ProgramFixture.cpp
            LIBS platform_testing SERIAL SCREEN)
add_dependencies(calc_Worksheets_test Abacor)
