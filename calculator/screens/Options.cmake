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
  DesignScale.cpp
  HelpFile.cpp
  MainDialogOptions.cpp)
target_link_libraries(calc_screens PUBLIC import_comctl32)

fv_art(Abacor GroupMarks.bmp SOURCES ../art/options/GroupMarked.svg ../art/options/GroupUnmarked.svg
       SIZE 18x18 DEPTH 24 MASK "#FF00FF")
fv_art(Abacor GroupMarksLarge.bmp SOURCES ../art/options/GroupMarked.svg ../art/options/GroupUnmarked.svg
       SIZE 36x36 DEPTH 24 MASK "#FF00FF")

# The group choice of the Groups page, without windows.
fv_add_test(calc_OptionsPages_test SOURCES tests/OptionsPages_test.cpp LIBS calc_screens calc_resources)

# The options sheet of the real program on the test device, and again on a landscape and a 480x640 device.
fv_add_test(calc_OptionsDialog_test SOURCES tests/OptionsDialog_test.cpp
            LIBS platform_testing calc_program_fixture calc_http_testing SERIAL SCREEN)
add_dependencies(calc_OptionsDialog_test Abacor)
fv_copy_cellcore(calc_OptionsDialog_test)

# The sheet's pages, the About box and the converter screens' translated texts again on a 480x640 device
# (192 dpi) and a landscape one, for their screenshots and the pages' fit; the navigation bar's "ok" closing
# the sheet and the About box on those and on a square one, where the pages' fit is checked too; the General
# page's check boxes and radio buttons at the page's scale on all four.
foreach(screen 480x640 320x240)
  fv_add_screen_test(calc_OptionsDialog_${screen}_test calc_OptionsDialog_test ${screen}
    ARGS --gtest_filter=*SevenTabs*:*Deutsch*:*NavigationBarsOk*:*BoxesAreDrawn*)
  fv_add_screen_test(calc_ConverterScreens_${screen}_test calc_ConverterScreens_test ${screen}
    ARGS --gtest_filter=*TextsFollow*:*ListsAreSized*:*TipShows*)
endforeach()
foreach(screen 240x240 480x480)
  fv_add_screen_test(calc_OptionsDialog_${screen}_test calc_OptionsDialog_test ${screen}
    ARGS --gtest_filter=*NavigationBarsOk*:*SevenTabs*:*BoxesAreDrawn*)
endforeach()
# The converter screens on the square 480 screen, drawn at the design dpi like the rest of the program.
fv_add_screen_test(calc_ConverterScreens_480x480_test calc_ConverterScreens_test 480x480
  ARGS --gtest_filter=*TextsFollow*:*ListsAreSized*:*TipShows*)
