// The clothing size table: rows that line up across the regions, the types without U.K. and Japanese lists.
#include "ClothingSizes.h"

#include <gtest/gtest.h>

#include <string>

using namespace clothing_sizes;

namespace {

// Checks the size table through SizeText and RowCount, with text compared as whole rows. Row joins
// one row's texts over the regions with bars, and a null text becomes an empty field, so type 0
// row 0 reads "32|38||".
std::wstring Row(int type, int row)
{
    std::wstring line;
    for (int region = 0; region < kRegionCount; ++region) {
        const wchar_t* text = SizeText(type, region, row);
        line += (region ? L"|" : L"") + std::wstring(text ? text : L"");
    }
    return line;
}

} // namespace

TEST(ClothingSizes, RowsLineUpAcrossTheRegions)
{
    const struct {
        int type, row;
        const wchar_t* line;
    } kCases[] = {
        {5, 3, L"15\u00BD|39|15\u00BD|39"},  // a men's shirt of 15 1/2
        {6, 2, L"38|48|38|M"},
        {1, 0, L"3|35|1.5|20"},
        {7, 7, L"13|45|12.5|32"},
        {8, 4, L"7\u00BE|62||"},
        {9, 7, L"48|12||"},
        {0, 0, L"32|38||"},
    };
    for (const auto& c : kCases) EXPECT_EQ(c.line, Row(c.type, c.row)) << "type " << c.type << " row " << c.row;
}

TEST(ClothingSizes, EveryListOfATypeHasTheSameRowsAndOnlySomeTypesLackUkAndJapan)
{
    const int kRows[kTypeCount] = {8, 8, 7, 8, 8, 8, 8, 8, 5, 8};
    for (int type = 0; type < kTypeCount; ++type) {
        // Types 0, 8 and 9 have lists for the regions before kUk alone; from kUk on their count
        // must be 0.
        const bool twoRegions = type == 0 || type == 8 || type == 9;
        for (int region = 0; region < kRegionCount; ++region) {
            const int expected = twoRegions && region >= kUk ? 0 : kRows[type];
            EXPECT_EQ(expected, RowCount(type, region)) << type << "/" << region;
            for (int row = 0; row < expected; ++row) EXPECT_NE(nullptr, SizeText(type, region, row));
        }
    }
}

TEST(ClothingSizes, OutsideTheTableIsRefused)
{
    EXPECT_EQ(0, RowCount(-1, 0));
    EXPECT_EQ(0, RowCount(kTypeCount, 0));
    EXPECT_EQ(0, RowCount(0, kRegionCount));
    // Type 2 has seven rows, 0 to 6, so row 7 is the first one past its end.
    EXPECT_EQ(nullptr, SizeText(2, kUs, 7));
    // Row 0 exists for type 0, but not in a region where that type has no list.
    EXPECT_EQ(nullptr, SizeText(0, kUk, 0));
    EXPECT_EQ(nullptr, SizeText(3, kJapan, -1));
}
