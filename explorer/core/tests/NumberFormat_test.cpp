// Registry DWORD values in the four digit bases; expectations from Python's bin, "%o", "%u" and "%X".
#include "explorer/core/NumberFormat.h"

#include "platform/testing/Printers.h"

#include <gtest/gtest.h>

// Digits come without prefix, padding or leading zeros, hex letters are capitals, and zero is a
// single digit. The values are unsigned: 0xFFFFFFFF gives 4294967295, not -1, and needs all 32
// binary digits, the longest result there is. 0x80000000 checks that the top bit is treated as a
// digit and not as a sign.
TEST(FormatDwordByBase, EveryBaseOverATableOfValues)
{
    struct Case {
        DWORD value;
        const wchar_t* binary;
        const wchar_t* octal;
        const wchar_t* decimal;
        const wchar_t* hex;
    } cases[] = {
        {0x0, L"0", L"0", L"0", L"0"},
        {0x1, L"1", L"1", L"1", L"1"},
        {0x2, L"10", L"2", L"2", L"2"},
        {0x5, L"101", L"5", L"5", L"5"},
        {0x8, L"1000", L"10", L"8", L"8"},
        {0xA, L"1010", L"12", L"10", L"A"},
        {0xFF, L"11111111", L"377", L"255", L"FF"},
        {0x100, L"100000000", L"400", L"256", L"100"},
        {0x12D687, L"100101101011010000111", L"4553207", L"1234567", L"12D687"},
        {0x7FFFFFFF, L"1111111111111111111111111111111", L"17777777777", L"2147483647", L"7FFFFFFF"},
        {0x80000000, L"10000000000000000000000000000000", L"20000000000", L"2147483648", L"80000000"},
        {0xDEADBEEF, L"11011110101011011011111011101111", L"33653337357", L"3735928559", L"DEADBEEF"},
        {0xFFFFFFFF, L"11111111111111111111111111111111", L"37777777777", L"4294967295", L"FFFFFFFF"},
    };
    for (const Case& c : cases) {
        // One string goes through all four calls and starts with old text, so each call must
        // replace what is there. An appending version would already fail on the first row with
        // "old0".
        CString text = L"old";
        FormatDwordByBase(eDigitBaseBinary, c.value, text);
        EXPECT_EQ(CString(c.binary), text) << std::hex << c.value;
        FormatDwordByBase(eDigitBaseOctal, c.value, text);
        EXPECT_EQ(CString(c.octal), text) << std::hex << c.value;
        FormatDwordByBase(eDigitBaseDecimal, c.value, text);
        EXPECT_EQ(CString(c.decimal), text) << std::hex << c.value;
        FormatDwordByBase(eDigitBaseHex, c.value, text);
        EXPECT_EQ(CString(c.hex), text) << std::hex << c.value;
    }
}

// The argument is an enumerator, not a radix: 16 does not select hex, so 0xFF comes out as 255 and
// not FF. Values below and above the known ones take the same decimal fallback.
TEST(FormatDwordByBase, UnknownBasesShowDecimal)
{
    for (int base : {-1, 4, 16, 100}) {
        CString text;
        FormatDwordByBase(base, 0xFF, text);
        EXPECT_EQ(CString(L"255"), text) << "base " << base;
    }
}
