# The list pane's tests: sort keys, file item helpers, worker threads, the typed-column list.
fv_add_test(explorer_listpane_test
  SOURCES ColumnSort_test.cpp DeviceChangeRelay_test.cpp ItemFilters_test.cpp ItemTexts_test.cpp ListCtrlEx_test.cpp ListWorker_test.cpp
  LIBS explorer_panels explorer_resources platform_testing)
