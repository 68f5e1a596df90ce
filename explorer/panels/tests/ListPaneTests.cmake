# The list pane's tests: sort keys, file item helpers, worker threads, the typed-column list.
fv_add_test(explorer_listpane_test
  SOURCES ColumnSort_test.cpp DeviceChangeRelay_test.cpp FileWrappers_test.cpp ItemFilters_test.cpp ItemTexts_test.cpp ListCtrlEx_test.cpp ListWorker_test.cpp
          TimeText_test.cpp
  LIBS explorer_panels explorer_resources platform_testing)

# The pane in a real window, driven with the stylus: it needs the screen to itself.
fv_add_test(explorer_listpanel_test
  SOURCES ListPanel_test.cpp
  LIBS explorer_panels explorer_resources platform_testing explorer_list_pane_host explorer_pane_host
       explorer_menu_watcher
  SCREEN)
fv_add_screen_test(explorer_listpanel_480x640_test explorer_listpanel_test 480x640
  ARGS --gtest_filter=ListPanel.Screenshots:ListPanel.RowsAreColouredByKindAndStriped:ListPanel.StorageCardListsParentFoldersThenFilesWithTheirTexts:ListPanel.ColumnWidthsSavedOnAnotherScreenKeepTheirSize)
