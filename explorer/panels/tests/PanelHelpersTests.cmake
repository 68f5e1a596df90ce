# Path, volume and special-folder helpers, folder walks, free names and the icon provider; included from
# CMakeLists.txt.
fv_add_test(explorer_panel_helpers_test
  SOURCES PanelPaths_test.cpp AttributeText_test.cpp FreeNames_test.cpp FolderWalks_test.cpp
          IconProvider_test.cpp
          SpecialFolders_test.cpp FolderEnum_test.cpp
  LIBS explorer_panels explorer_resources platform_testing explorer_temp_folder)
# A card file's times through both walkers, also under a zone with summer time, where a July date and today's
# have different offsets; on a device of its own, as the card's image holds the local time of the zone of the
# program that wrote it.
fv_add_screen_test(explorer_card_times_summer_test explorer_panel_helpers_test 240x320
                   ARGS --gtest_filter=FolderEnum.ACardFilesTimesAreTheSameThroughBothWalkers)
set(_card_summer_env ${FV_TEST_ENV})
list(TRANSFORM _card_summer_env REPLACE "^TZ=.*" "TZ=Europe/Berlin")
set_tests_properties(explorer_card_times_summer_test PROPERTIES ENVIRONMENT "${_card_summer_env}")
