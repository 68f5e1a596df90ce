// The unit converter's tables: units per category, the two conversion matrices, the factors and the
// string ids of the unit names in "Vorsket.dll".
#pragma once

namespace unit_tables {

extern const int kUnitCounts[12];
extern const unsigned kCategoryNameIds[12];
extern const double kDistance[9][9];
extern const double kSpeed[9][9];
// Factors by category (null for Distance, Temperature and Speed).
extern const double* const kFactors[12];
// The full-name id of unit `unit`; its short name is the next id (Computers units 0 and 1 reuse it).
unsigned FullNameId(int category, int unit);
unsigned ShortNameId(int category, int unit);

}  // namespace unit_tables
