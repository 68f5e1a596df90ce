# The report list (owner-drawn list view of the options' Groups page) and its test on a dialog.
target_sources(calc_skin PRIVATE toolkit/ReportListCtrl.cpp)
target_link_libraries(calc_skin PUBLIC platform_classlib import_comctl32)
fv_add_test(calc_ReportListCtrl_test SOURCES toolkit/tests/ReportListCtrl_test.cpp toolkit/tests/ReportListCtrl_test.rc
            LIBS calc_skin)
