# The panes while another program changes a big folder for seconds and the user works in it, end to end with
# the real program; included from CMakeLists.txt. The label edits run as a test of their own, so that each
# half keeps well within its time on a loaded machine.
set(storm_edits
    NewFoldersNameEditStaysOpenDuringAStorm ARenameInPlaceStaysOpenOnItsFileDuringAStorm
    TheTreesNewFolderEditStaysOpenDuringAStorm
    TheTreesRenameOfAFileNodeKeepsEveryKeyDuringAStorm ARenameKeepsItsEditWhenTheInputPanelComesUp
    AnItemRenamedOrRemovedByAnotherProgramWhileItsEditIsOpen ReturnOnTheNameAsItOpenedKeepsAnotherProgramsRename
    ATapOnTheTreeEndsTheListsRenameDuringAStorm TheTreesEditsTakeEveryKeyTypedAtOnce)
list(TRANSFORM storm_edits PREPEND PanesInAStorm.)
string(JOIN : storm_edits_filter ${storm_edits})
fv_add_test(explorer_panes_in_a_storm_test
  SOURCES PanesInAStorm_test.cpp
  LIBS explorer_core platform_testing
  ARGS --gtest_filter=-${storm_edits_filter}
  SCREEN)
fv_add_screen_test(explorer_panes_in_a_storm_edits_test explorer_panes_in_a_storm_test 240x320 TIMEOUT 1200
  ARGS --gtest_filter=${storm_edits_filter})
# Each half takes 2.5 to 7 minutes, alone or beside a full test run; with a second full run sharing the machine
# (a load of 30 on 8 cores) the storms take three to four times as long.
set_tests_properties(explorer_panes_in_a_storm_test PROPERTIES TIMEOUT 1200)
add_dependencies(explorer_panes_in_a_storm_test Ferrovane)
