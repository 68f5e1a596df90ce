// The unit converter's tables: units per category, the unit sizes and the string ids of the unit
// names in "Vorsket.dll".
#pragma once

namespace unit_tables {

extern const int kUnitCounts[12];
extern const unsigned kCategoryNameIds[12];
// Unit sizes by category, in the category's SI unit (null for Temperature).
extern const double* const kSizes[12];
// The full-name id of unit `unit`; its short name is the next id (Computers units 0 and 1 reuse it).
unsigned FullNameId(int category, int unit);
unsigned ShortNameId(int category, int unit);

}  // namespace unit_tables
