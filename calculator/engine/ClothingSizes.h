// Clothing sizes of ten clothing types in the U.S., European, U.K. and Japanese systems: row n of every
// region is the same size.
#pragma once

namespace clothing_sizes {

constexpr int kTypeCount = 10;
enum Region { kUs = 0, kEurope, kUk, kJapan, kRegionCount };

// 0 outside the types and regions; 0 for the U.K. and Japan of types without those lists (0, 8 and 9).
int RowCount(int type, int region);
// Null outside the table.
const wchar_t* SizeText(int type, int region, int row);

} // namespace clothing_sizes
