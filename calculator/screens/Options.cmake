# The options sheet and its pages, the About box, their resources and art, and their tests.
target_sources(calc_screens PRIVATE
  OptionsPage.cpp
  OptionsDialog.cpp
  GeneralPage.cpp
  SkinsPage.cpp
  CalculatorPage.cpp
  AdvancedPage.cpp
  GroupsPage.cpp
  CustomizePage.cpp
  CurrencyPage.cpp
  AboutDialog.cpp
  HelpFile.cpp
  MainDialogOptions.cpp)
target_link_libraries(calc_screens PUBLIC comctl32)

fv_art(Abacor GroupMarks.bmp SOURCES ../art/options/GroupMarked.svg ../art/options/GroupUnmarked.svg
       SIZE 18x18 DEPTH 24 MASK "#FF00FF")
fv_art(Abacor GroupMarksLarge.bmp SOURCES ../art/options/GroupMarked.svg ../art/options/GroupUnmarked.svg
       SIZE 36x36 DEPTH 24 MASK "#FF00FF")

# The group choice of the Groups page, without windows.
fv_add_test(calc_OptionsPages_test SOURCES tests/OptionsPages_test.cpp LIBS calc_screens calc_resources)

# The options sheet of the real program on the test device, and again on a landscape and a 480x640 device.
fv_add_test(calc_OptionsDialog_test SOURCES tests/OptionsDialog_test.cpp tests/ProgramFixture.cpp
            LIBS platform_testing calc_http_testing SERIAL SCREEN)
add_dependencies(calc_OptionsDialog_test Abacor)
fv_copy_cellcore(calc_OptionsDialog_test)

# The sheet's pages, the About box and the converter screens' translated texts again on a 480x640 device
# (192 dpi) and a landscape one, for their screenshots and the pages' fit.
foreach(screen 480x640 320x240)
  add_test(NAME calc_OptionsDialog_${screen}_test
    COMMAND ${CMAKE_SOURCE_DIR}/scripts/run-on-screen ${screen} $<TARGET_FILE:calc_OptionsDialog_test>
            --gtest_filter=*SevenTabs*:*Deutsch*)
  add_test(NAME calc_ConverterScreens_${screen}_test
    COMMAND ${CMAKE_SOURCE_DIR}/scripts/run-on-screen ${screen} $<TARGET_FILE:calc_ConverterScreens_test>
            --gtest_filter=*TextsFollow*:*ListsAreSized*:*TipShows*)
  # FV_DEFAULT_DESKTOP: the device's screen is a desktop of that size, not the whole test display.
  set_tests_properties(calc_OptionsDialog_${screen}_test calc_ConverterScreens_${screen}_test PROPERTIES
    FIXTURES_REQUIRED device ENVIRONMENT "${FV_TEST_ENV};FV_DEFAULT_DESKTOP=1" TIMEOUT 300 RUN_SERIAL TRUE)
endforeach()
