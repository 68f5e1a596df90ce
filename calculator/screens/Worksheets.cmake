# The worksheets, the graph view and the results list; the graph view's toolbar pictures.
target_sources(calc_screens PRIVATE
  WorksheetField.cpp
  WorksheetStore.cpp
  WorksheetDialog.cpp
  BoundWorksheet.cpp
  TvmDialog.cpp
  DepreciationDialog.cpp
  DateDialog.cpp
  BreakEvenDialog.cpp
  ProfitMarginDialog.cpp
  PercentChangeDialog.cpp
  InterestConversionDialog.cpp
  CashFlowDialog.cpp
  QuadraticSolution.cpp
  QuadraticDialog.cpp
  StatisticsCsv.cpp
  RegressionDialog.cpp
  FunctionGraphDialog.cpp
  GraphRange.cpp
  GraphViewDialog.cpp
  ResultsListDialog.cpp
  Worksheets.cpp)
target_link_libraries(calc_screens PUBLIC delay_comdlg32 import_comctl32 platform_screen)

set(graph_tools ../art/worksheets/GraphReset.svg ../art/worksheets/GraphZoomIn.svg ../art/worksheets/GraphZoomOut.svg)
fv_art(Abacor GraphTools16.bmp SOURCES ${graph_tools} SIZE 16x16 DEPTH 24 MASK "#FF00FF")
fv_art(Abacor GraphTools32.bmp SOURCES ${graph_tools} SIZE 32x32 DEPTH 24 MASK "#FF00FF")
include(${CMAKE_CURRENT_SOURCE_DIR}/tests/WorksheetTests.cmake)
