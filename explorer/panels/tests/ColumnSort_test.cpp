// Sort keys of the typed-column list: names, integers, sizes with units, dates and decimals.
#include "explorer/panels/ColumnSort.h"

#include <gtest/gtest.h>

namespace {

struct SortCase {
    const char* what;
    int type;
    const wchar_t* a;
    const wchar_t* b;
    int order; // sign of CompareCellTexts(a, b)
};

// The comparison is checked for its sign alone, so its magnitude is free to change.
int SignOf(int value)
{
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

TEST(ColumnSort, CellsCompareByTheirColumnType)
{
    // An order of -1 puts a before b. Integers and sizes run from large to small, while text,
    // dates and decimals run upwards. Several rows pin down a value a simpler parser would get
    // wrong: cut to 32 bits, 5000000000 becomes 705032704 and would fall behind 4000000000; with
    // fractions read as whole numbers, 1.25 MB would beat 1.5 MB because 25 is more than 5;
    // compared as text, 10/1/2024 would come before 9/30/2024.
    const SortCase cases[] = {
        {"names ignore case", eColumnText, L"alpha", L"ALPHA", 0},
        {"names in alphabetical order", eColumnText, L"apple", L"Banana", -1},
        {"attribute letters as text: a dot before a letter", eColumnText, L".a.......", L"d........", -1},
        {"attribute letters: archive before read-only archive", eColumnText, L".a.......", L".a...r...", -1},
        {"integers: the greater first", eColumnInteger, L"10", L"9", -1},
        {"integers equal", eColumnInteger, L"42", L"42", 0},
        {"integers beyond 32 bits", eColumnInteger, L"5000000000", L"4000000000", -1},
        {"sizes: 1.50 MB before 900 KB", eColumnSize, L"1.50 MB", L"900 KB", -1},
        {"sizes: the fraction is a fraction, 1.5 MB above 1.25 MB", eColumnSize, L"1.25 MB", L"1.5 MB", 1},
        {"sizes: 1.50 KB above 1.09 KB", eColumnSize, L"1.09 KB", L"1.50 KB", 1},
        {"sizes: short units", eColumnSize, L"2K", L"1M", 1},
        {"sizes: 3 GB above 2.99 GB", eColumnSize, L"3.00 GB", L"2.99 GB", -1},
        {"sizes beyond 2 GB do not wrap", eColumnSize, L"3.00 GB", L"1.00 KB", -1},
        {"sizes: bare bytes", eColumnSize, L"100", L"1.00 KB", 1},
        {"sizes equal", eColumnSize, L"1.50 KB", L"1.50 KB", 0},
        {"dates: the earlier first", eColumnDate, L"1/2/2024", L"12/31/2024", -1},
        {"dates: the day counts, not the text", eColumnDate, L"10/1/2024", L"9/30/2024", 1},
        {"dates equal", eColumnDate, L"3/4/2024", L"3/4/2024", 0},
        {"no date before a date", eColumnDate, L"", L"3/4/2024", -1},
        {"decimals: the smaller first", eColumnDecimal, L"2.5", L"10.25", -1},
        {"decimals: negatives", eColumnDecimal, L"-1.5", L"-1.25", -1},
        {"decimals equal", eColumnDecimal, L"0.50", L"0.5", 0},
    };
    for (const SortCase& c : cases)
        EXPECT_EQ(c.order, SignOf(CompareCellTexts(c.type, c.a, c.b))) << c.what;
}

TEST(ColumnSort, SizeTextsGiveTheirBytes)
{
    // Units are powers of 1024 and their case does not matter: 1.50 KB is 1.5 * 1024 = 1536. A
    // number without a unit is bytes, and an empty text is 0.
    const struct {
        const wchar_t* text;
        double bytes;
    } cases[] = {
        {L"1.50 KB", 1536},    {L"900 KB", 921600},        {L"1.50 MB", 1572864}, {L"2K", 2048},
        {L"0.09 KB", 92.16},   {L"3.00 GB", 3221225472.0}, {L"12", 12},           {L"", 0},
        {L"1.5 mb", 1572864},
    };
    // 0.09 has no exact binary form, so the results are compared within a few rounding steps
    // instead of bit by bit.
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(c.bytes, ParseSizeText(c.text)) << c.text;
}

} // namespace
