// The clothing size table.
#include "ClothingSizes.h"

namespace clothing_sizes {
namespace {

// The longest column sets this size; a table row with more sizes needs it raised first.
constexpr int kMaxRows = 8;

struct Column {
    // Must equal the number of texts listed. The array's unused places are null pointers, so a
    // count that is too high would hand those out as sizes. 0 marks a region with no sizes for the
    // type.
    int rows;
    const wchar_t* text[kMaxRows];
};

// By type, then U.S., Europe, U.K., Japan.
const Column kTable[kTypeCount][kRegionCount] = {
    {{8, {L"32", L"34", L"36", L"38", L"40", L"42", L"44", L"46"}},
     {8, {L"38", L"40", L"42", L"44", L"46", L"48", L"50", L"52"}},
     {0, {}},
     {0, {}}},
    {{8, {L"3", L"4", L"5", L"6", L"7", L"8", L"9", L"10"}},
     {8, {L"35", L"36", L"37", L"38", L"39", L"40", L"41", L"42"}},
     {8, {L"1.5", L"2.5", L"3.5", L"4.5", L"5.5", L"6.5", L"7.5", L"8.5"}},
     {8, {L"20", L"21", L"22", L"23", L"24", L"25", L"26", L"27"}}},
    {{7, {L"3", L"5", L"7", L"9", L"11", L"13", L"15"}},
     {7, {L"30", L"32", L"34", L"36", L"38", L"40", L"42"}},
     {7, {L"5", L"7", L"9", L"11", L"13", L"15", L"17"}},
     {7, {L"2", L"4", L"6", L"8", L"10", L"12", L"14"}}},
    {{8, {L"4", L"6", L"8", L"10", L"12", L"14", L"16", L"18"}},
     {8, {L"34", L"36", L"38", L"40", L"42", L"44", L"46", L"48"}},
     {8, {L"6", L"8", L"10", L"12", L"14", L"16", L"18", L"20"}},
     {8, {L"3", L"5", L"7", L"9", L"11", L"13", L"15", L"17"}}},
    {{8, {L"32", L"34", L"36", L"38", L"40", L"42", L"44", L"46"}},
     {8, {L"42", L"44", L"46", L"48", L"50", L"52", L"54", L"56"}},
     {8, {L"34", L"36", L"38", L"40", L"42", L"44", L"46", L"48"}},
     {8, {L"31", L"33", L"35", L"37", L"39", L"41", L"43", L"45"}}},
    {{8, {L"14", L"14\u00BD", L"15", L"15\u00BD", L"16", L"16\u00BD", L"17", L"17\u00BD"}},
     {8, {L"36", L"37", L"38", L"39", L"41", L"42", L"43", L"44"}},
     {8, {L"14", L"14\u00BD", L"15", L"15\u00BD", L"16", L"16\u00BD", L"17", L"17\u00BD"}},
     {8, {L"36", L"37", L"38", L"39", L"41", L"42", L"43", L"44"}}},
    {{8, {L"34", L"36", L"38", L"40", L"42", L"44", L"46", L"48"}},
     {8, {L"44", L"46", L"48", L"50", L"52", L"54", L"56", L"58"}},
     {8, {L"34", L"36", L"38", L"40", L"42", L"44", L"46", L"48"}},
     {8, {L"S", L"-", L"M", L"L", L"-", L"LL", L"-", L"-"}}},
    {{8, {L"6", L"7", L"8", L"9", L"10", L"11", L"12", L"13"}},
     {8, {L"38", L"39", L"40", L"41", L"42", L"43", L"44", L"45"}},
     {8, {L"5.5", L"6.5", L"7.5", L"8.5", L"9.5", L"10.5", L"11.5", L"12.5"}},
     {8, {L"25", L"26", L"27", L"28", L"29", L"30", L"31", L"32"}}},
    {{5, {L"6", L"7", L"7\u00BC", L"7\u00BD", L"7\u00BE"}},
     {5, {L"54", L"56", L"58", L"60", L"62"}},
     {0, {}},
     {0, {}}},
    {{8, {L"34", L"36", L"38", L"40", L"42", L"44", L"46", L"48"}},
     {8, {L"5", L"6", L"7", L"8", L"9", L"10", L"11", L"12"}},
     {0, {}},
     {0, {}}},
};

} // namespace

// Columns of one type share their row numbers: for type 1, row 2 is 5 in the U.S., 37 in Europe,
// 3.5 in the U.K. and 22 in Japan. The count is 0 both for an index out of range and for an empty
// column, such as type 0 in region 2, so callers cannot tell the two apart.
int RowCount(int type, int region)
{
    if (type < 0 || type >= kTypeCount || region < 0 || region >= kRegionCount) return 0;
    return kTable[type][region].rows;
}

const wchar_t* SizeText(int type, int region, int row)
{
    // RowCount also checks type and region: a bad one has 0 rows, which rules out every row before
    // the table is indexed.
    if (row < 0 || row >= RowCount(type, region)) return nullptr;
    // Points to a constant literal that the caller must not free. A "-" in the table is returned
    // like any other text, as for type 6, region 3, row 1; only a null pointer means that there is
    // no such row.
    return kTable[type][region].text[row];
}

} // namespace clothing_sizes
