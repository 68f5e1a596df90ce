// Attribute letters of directory entries and of raw FAT entries.
#include "explorer/panels/AttributeText.h"

#include "explorer/storage/FatFindData.h"

#include <gtest/gtest.h>

// Although the test's name speaks of one column per bit, the third row sets four bits and expects
// five letters, d..eh.s.i, so one of its bits fills two columns. The last row sets every bit and
// so fixes the full column order, dacehrsti.
TEST(AttributeText, FileLettersOneColumnPerBit)
{
    const struct {
        DWORD attributes;
        const wchar_t* text;
    } cases[] = {
        {0, L"........."},
        {0x20 | 0x1, L".a...r..."},
        {0x10 | 0x2 | 0x4 | 0x40, L"d..eh.s.i"},
        {0x800 | 0x100, L"..c....t."},
        {0xFFFFFFFF, L"dacehrsti"},
    };
    for (const auto& c : cases) {
        CString text;
        FormatAttributeLetters(c.attributes, text);
        EXPECT_EQ(CString(c.text), text) << std::hex << c.attributes;
    }
}

TEST(AttributeText, FatLettersLeaveTheUnusedColumnsEmpty)
{
    // Eight columns here: the third, fourth and eighth stay dots even with every bit set.
    const struct {
        DWORD attributes;
        const wchar_t* text;
    } cases[] = {
        {0, L"........"},
        {0x10 | 0x20, L"da......"},
        {0x2 | 0x1 | 0x4, L"....hrs."},
        {0xFFFFFFFF, L"da..hrs."},
    };
    for (const auto& c : cases) {
        FATFINDDATA entry;
        entry.dwAttributes = c.attributes;
        CString text;
        FormatFatAttributeLetters(entry, text);
        EXPECT_EQ(CString(c.text), text) << std::hex << c.attributes;
    }
}
