// The bin's records byte by byte at the device's offsets, and what a damaged record cannot do.
#include "explorer/panels/RecycleBinFormat.h"

#include <gtest/gtest.h>
#include <cstring>
#include <vector>

namespace {

// Checks the encoding and decoding of the bin's item header and descriptor, and the test for plain
// item names. Records are filled in memory, encoded to a byte array and read back at fixed offsets
// by Word and Text, which assemble little-endian values without the decoder, so an error made
// alike in both directions still shows. Changed bytes then go through the decoder to see which
// records the validity checks accept.
DWORD Word(const BYTE* bytes, DWORD offset)
{
    // The top byte is widened first, since as an int a value of 0x80 or more would be shifted into
    // the sign bit.
    return bytes[offset] | (bytes[offset + 1] << 8) | (bytes[offset + 2] << 16) | ((DWORD)bytes[offset + 3] << 24);
}

// Stops at the first zero or after the given number of characters, so an unterminated field cannot
// lead it past its end.
std::wstring Text(const BYTE* bytes, DWORD offset, DWORD chars)
{
    std::wstring text;
    for (DWORD i = 0; i < chars; ++i) {
        wchar_t c = (wchar_t)(bytes[offset + 2 * i] | (bytes[offset + 2 * i + 1] << 8));
        if (!c) break;
        text += c;
    }
    return text;
}

TEST(RecycleBinFormat, HeaderBytes)
{
    RBITEMHEADER header;
    InitItemHeader(&header);
    BYTE bytes[kRbHeaderSize];
    EncodeItemHeader(header, bytes);
    const BYTE expected[kRbHeaderSize] = {'F', 0, 'V', 0, 'R', 0, 'B', 0, 'F', 0, 1, 0};
    EXPECT_EQ(0, memcmp(expected, bytes, sizeof bytes));
    RBITEMHEADER back;
    DecodeItemHeader(bytes, &back);
    EXPECT_TRUE(IsValidItemHeader(back));
    struct Case {
        BYTE index, value;
        BOOL valid;
    } cases[] = {{10, 2, TRUE}, {10, 0, FALSE}, {10, 3, FALSE}, {11, 7, TRUE}, {0, 'f', FALSE}, {9, 1, FALSE}};
    // Each round changes one byte of a fresh copy. Byte 10 may be 1 or 2 but not 0 or 3, byte 11
    // is ignored, and the letters are case-sensitive.
    for (const Case& c : cases) {
        BYTE changed[kRbHeaderSize];
        memcpy(changed, bytes, sizeof bytes);
        changed[c.index] = c.value;
        DecodeItemHeader(changed, &back);
        EXPECT_EQ(c.valid, IsValidItemHeader(back)) << int(c.index) << "=" << int(c.value);
    }
}

TEST(RecycleBinFormat, DescriptorFieldsAtTheDeviceOffsets)
{
    RBITEMDESCR d;
    InitItemDescriptor(&d);
    d.findData.dwFileAttributes = 0x21;
    d.findData.ftCreationTime = {0x11111111, 0x01D00001};
    d.findData.ftLastAccessTime = {0x22222222, 0x01D00002};
    d.findData.ftLastWriteTime = {0x33333333, 0x01D00003};
    d.findData.nFileSizeHigh = 0;
    d.findData.nFileSizeLow = 1000;
    d.findData.dwReserved0 = 0xABCD;
    wcscpy(d.findData.cFileName, L"report.txt");
    wcscpy(d.sourcePath, L"\\My Documents\\report.txt");
    d.moved = {2026, 12, 2, 15, 1, 2, 3, 4};
    BYTE b[kRbDescriptorSize];
    EncodeItemDescriptor(d, b);
    struct Field {
        DWORD offset, value;
    } words[] = {{0, 1},           {4, 0},           {8, 0},           {12, 0},     {16, 0x21},
                 {20, 0x11111111}, {24, 0x01D00001}, {28, 0x22222222}, {32, 0x01D00002},
                 {36, 0x33333333}, {40, 0x01D00003}, {44, 0},          {48, 1000},  {52, 0xABCD}};
    for (const Field& f : words) EXPECT_EQ(f.value, Word(b, f.offset)) << f.offset;
    EXPECT_EQ(L"report.txt", Text(b, 56, 260));
    // 2026 is 0x07EA, stored as EA 07; the weekday 2 comes before the day 15.
    const BYTE moved[16] = {0xEA, 0x07, 12, 0, 2, 0, 15, 0, 1, 0, 2, 0, 3, 0, 4, 0};
    EXPECT_EQ(0, memcmp(moved, b + 576, 16));
    EXPECT_EQ(L"\\My Documents\\report.txt", Text(b, 592, 260));
    // Zero after the terminators, up to the end of each field.
    EXPECT_EQ(std::vector<BYTE>(520 - 2 * 10, 0), std::vector<BYTE>(b + 56 + 20, b + 56 + 520));
    // The path field runs from 592 to 592 + 520 = 1112, the descriptor's end; its 24 characters
    // take 48 bytes.
    EXPECT_EQ(std::vector<BYTE>(520 - 2 * 24, 0), std::vector<BYTE>(b + 592 + 48, b + kRbDescriptorSize));

    RBITEMDESCR back;
    DecodeItemDescriptor(b, &back);
    // Compares the name's unused tail too, so the decoder must leave the same zeros there as the
    // initialiser.
    EXPECT_EQ(0, memcmp(&d.findData, &back.findData, sizeof d.findData));
    EXPECT_EQ(0, memcmp(&d.moved, &back.moved, sizeof d.moved));
    EXPECT_STREQ(d.sourcePath, back.sourcePath);
    EXPECT_TRUE(IsRestorableDescriptor(back));
}

TEST(RecycleBinFormat, DamagedDescriptorsStayBounded)
{
    BYTE b[kRbDescriptorSize];
    memset(b, 'A', sizeof b);  // no terminator anywhere
    RBITEMDESCR d;
    DecodeItemDescriptor(b, &d);
    // The field has room for 260 characters, and the last is given up for the terminator.
    EXPECT_EQ(259u, wcslen(d.findData.cFileName));
    EXPECT_EQ(259u, wcslen(d.sourcePath));
    EXPECT_FALSE(IsRestorableDescriptor(d)) << "reserved words are not zero";
    struct Case {
        DWORD offset;
        BOOL restorable;
    } cases[] = {{8, FALSE}, {12, FALSE}, {4, TRUE}};
    // Only the words at 8 and 12 must be zero; a nonzero byte at 4 does not prevent a restore.
    for (const Case& c : cases) {
        RBITEMDESCR fresh;
        InitItemDescriptor(&fresh);
        wcscpy(fresh.sourcePath, L"\\a");
        EncodeItemDescriptor(fresh, b);
        b[c.offset] = 1;
        DecodeItemDescriptor(b, &fresh);
        EXPECT_EQ(c.restorable, IsRestorableDescriptor(fresh)) << c.offset;
    }
}

TEST(RecycleBinFormat, PlainNames)
{
    struct Case {
        const wchar_t* name;
        BOOL plain;
    } cases[] = {{L"a.txt", TRUE},   {L"it's.txt", TRUE}, {L"", FALSE},     {L".", FALSE},
                 {L"..", FALSE},     {L"..\\x", FALSE},   {L"a/b", FALSE},  {L"c:x", FALSE},
                 {L"...", TRUE},     {L"\\Windows", FALSE}};
    // Separators and colons are refused, but of the names made of dots only "." and ".." are, so
    // "..." passes.
    for (const Case& c : cases) EXPECT_EQ(c.plain, IsPlainItemName(c.name)) << c.name;
}

} // namespace
