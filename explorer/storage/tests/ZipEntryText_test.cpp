// Entry names, attributes, stored types and the time fields of the ZIP records.
#include "explorer/storage/ZipEntryText.h"
#include "explorer/storage/ZipFormat.h"
#include "explorer/storage/ZipTimes.h"
#include "platform/fat/DosTime.h"

#include <gtest/gtest.h>

namespace {

// Checks the small conversions between what a ZIP record holds and what the device uses: names,
// attributes, extensions and times. Most tests run a table of cases through one function and print
// the case's label when it fails. Names pass through separate steps, one that cleans a path of
// drives and steps up and another that says whether the device can hold the result. Times come
// either from the DOS fields, which are local and count in two-second steps, or from the "UT"
// extra block, which holds Unix seconds.
TEST(ZipEntryText, CleanedNamesStayInsideTheTarget)
{
    struct Case {
        const wchar_t* what;
        const wchar_t* name;
        const wchar_t* clean;
    } cases[] = {
        {L"drive and root", L"C:\\temp\\a.txt", L"temp\\a.txt"},
        {L"absolute Unix path", L"/etc/x", L"etc/x"},
        {L"steps up in the middle", L"a/../../b", L"b"},
        {L"leading steps up", L"..\\..\\x", L"x"},
        {L"folder entry", L"dir\\", L"dir\\"},
        {L"plain name", L"docs/readme.txt", L"docs/readme.txt"},
        {L"mixed separators", L"a\\../b", L"b"},
        {L"bare step up", L"..", L""},
        {L"last step up", L"a/..", L""},
        {L"drive only", L"C:", L""},
        {L"dots in a name", L"a..b/c", L"a..b/c"},
        {L"leading dot step", L"./x.txt", L"x.txt"},
        {L"dot steps inside", L"a/./b\\.\\c", L"a/b\\c"},
        {L"last dot step", L"a/.", L"a/"},
        {L"bare dot", L".", L"."},
        {L"dot folder", L"./", L""},
    };
    // A step up removes the step before it and is dropped when none is left: in "a/../../b" the
    // first ".." takes "a", the second finds nothing, and "b" remains. The separators that survive
    // keep the form they had, slash or backslash.
    for (const Case& c : cases) EXPECT_STREQ(c.clean, CleanZipEntryName(c.name)) << c.what;
    EXPECT_TRUE(IsUnsafeZipEntryName(L"../evil.txt"));
    EXPECT_TRUE(IsUnsafeZipEntryName(L"a/b:stream"));
    EXPECT_FALSE(IsUnsafeZipEntryName(L"a/b.txt"));
}

TEST(ZipEntryText, NamesTheDeviceCanHold)
{
    // Near misses that must stay allowed: "nul1", "COM10" and "LPT" resemble device names but are
    // none, a leading dot is fine, and an empty step as in "a//b" does no harm.
    for (const wchar_t* name : {L"a/b.txt", L"dir/", L"a..b", L".hidden", L"nul1", L"COM10", L"LPT",
                                L"name with spaces.txt", L"\u65E5\u672C.txt", L"a//b"})
        EXPECT_TRUE(IsCreatableZipName(name)) << name;
    // The rules hold for each step of the path and not just the last one: "sp /x" fails for the
    // space ending its folder, "NUL/x" and "con.d/x" for a device name used as a folder. An
    // extension or another letter case does not free a device name.
    for (const wchar_t* name : {L"q?.txt", L"s*", L"a<b", L"a>b", L"a\"b", L"a|b", L"a:b", L"c\x01", L"c\x1f", L"sp /x",
                                L"...", L"a/.../b", L"trailing.", L"nul", L"NUL/x", L"nul.txt", L"Con ", L"aux.h", L"con.d/x", L"prn",
                                L"COM1", L"lpt9.log", L".", L".."})
        EXPECT_FALSE(IsCreatableZipName(name)) << name;
}

TEST(ZipEntryText, AttributesByHost)
{
    struct Case {
        const wchar_t* what;
        DWORD external;
        WORD madeBy;
        DWORD attributes;
    } cases[] = {
        {L"Unix regular file, owner may write", 0x81A40000, 0x031E, 0x20},
        {L"Unix directory", 0x41ED0000, 0x031E, 0x30},
        {L"Unix file without write bits", 0x81240000, 0x031E, 0x21},
        {L"DOS bits kept", 0x23, 0x0014, 0x23},
        {L"our own folder entry", 0x41C00010, 0x0B17, 0x10},
        {L"NTFS host keeps DOS bits only", 0x81800026, 0x0A00 | 0x0B00, 0x26},
    };
    // The high byte of madeBy picks the reading. For Unix (3) the mode is in the upper 16 bits:
    // 0x81A4 is octal 100644, writable by its owner, giving 0x20, while 0x8124 is 100444 and adds
    // read-only, 0x21. For the other hosts here the low DOS bits are taken and the upper half is
    // ignored, so 0x41C00010 gives 0x10.
    for (const Case& c : cases) EXPECT_EQ(c.attributes, ZipEntryAttributes(c.external, c.madeBy)) << c.what;
    // Either sign is enough for a folder: a name ending in a slash or the directory attribute
    // 0x10.
    EXPECT_TRUE(IsZipFolderEntry(L"a/", 0));
    EXPECT_TRUE(IsZipFolderEntry(L"a", 0x10));
    EXPECT_FALSE(IsZipFolderEntry(L"a", 0x20));
}

TEST(ZipEntryText, StoredTypes)
{
    for (const wchar_t* name : {L"pics\\a.ZIP", L"x.gz", L"x.TGZ", L"old.Z", L"a.arj", L"b.lzh", L"c.zoo", L"d.arc"})
        EXPECT_TRUE(IsZipStoredExtension(name)) << name;
    // "a.gzip" and "z.zipx" begin like known extensions, so the match must cover the whole
    // extension.
    for (const wchar_t* name : {L"docs\\readme.txt", L"noext", L"a.gzip", L"z.zipx"})
        EXPECT_FALSE(IsZipStoredExtension(name)) << name;
}

TEST(ZipEntryText, NamesByTheirFlag)
{
    const char utf8[] = "caf\xC3\xA9.txt";
    // The length is passed without the terminating zero, since names in ZIP records have none.
    EXPECT_STREQ(L"caf\u00e9.txt", DecodeZipName(utf8, sizeof utf8 - 1, kZipFlagUtf8));
    // Valid UTF-8 without the flag, as many Unix tools write it.
    EXPECT_STREQ(L"caf\u00e9.txt", DecodeZipName(utf8, sizeof utf8 - 1, 0));
    // Code page 437 without the flag: 0x82 is e-acute there.
    const char dos[] = "caf\x82.txt";
    // A lone 0x82 is not valid UTF-8, which is what sends this name to the code page.
    EXPECT_STREQ(L"caf\u00e9.txt", DecodeZipName(dos, sizeof dos - 1, 0));
    // The flag starts with the opposite of what each call should give, so a call that left it
    // untouched would fail. ASCII names do not need the UTF-8 flag; "café.txt" does.
    BOOL flag = TRUE;
    EXPECT_EQ("docs/readme.txt", EncodeZipName(L"docs\\readme.txt", flag));
    EXPECT_FALSE(flag);
    EXPECT_EQ(std::string(utf8), EncodeZipName(L"caf\u00e9.txt", flag));
    EXPECT_TRUE(flag);
}

TEST(ZipTimes, DosFieldsInLocalTimeClampedTo1980)
{
    // Tests run with TZ=UTC, so local time is UTC.
    struct Case {
        const wchar_t* what;
        LONGLONG unix;
        DWORD dos;
    } cases[] = {
        {L"10:15:31 on 2024-03-05", 1709633731, (44u << 9 | 3 << 5 | 5) << 16 | (10 << 11 | 15 << 5 | 15)},
        {L"before 1980", 86400 * 365, (1u << 5 | 1) << 16},
        {L"1970 itself", 0, (1u << 5 | 1) << 16},
        {L"first DOS second", 315532800, (1u << 5 | 1) << 16},
    };
    // The date is in the high word and the time in the low one. Second 31 is stored as 15, the
    // year 2024 as 44, and times before 1980 become 1 January 1980, 00:00.
    for (const Case& c : cases) EXPECT_EQ(c.dos, FileTimeToDosDateTime(UnixTimeToFileTime(c.unix))) << c.what;
    FILETIME back;
    ASSERT_TRUE(DosDateTimeToUtc(44 << 9 | 3 << 5 | 5, 10 << 11 | 15 << 5 | 15, back));
    // The way back gives 1709633730, one second less than the start, because the odd second was
    // lost in the DOS field.
    EXPECT_EQ(1709633730u, FileTimeToUnixTime(back));
}

TEST(ZipTimes, UnixTimesReadByTheirLength)
{
    // A central "UT" block: flags 7 but only the write time, ending exactly at the field's end.
    const BYTE central[] = {'U', 'T', 5, 0, 7, 0x10, 0x20, 0x30, 0x40};
    ZipUnixTimes times;
    ASSERT_TRUE(ParseZipUnixTimes(central, sizeof central, times));
    // The flags announce three times, but the block's 5 bytes are one flag byte and a single
    // 4-byte time. The length decides, so nothing is read beyond the field.
    EXPECT_TRUE(times.hasWrite);
    EXPECT_FALSE(times.hasAccess);
    EXPECT_EQ(0x40302010u, FileTimeToUnixTime(times.write));

    // Another block first, then a full local block.
    const BYTE local[] = {0x75, 0x78, 3, 0, 1, 2, 3, 'U', 'T', 13, 0, 7, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0};
    ZipUnixTimes all;
    // The first block has 4 bytes of header and 3 of data, so "UT" is found at offset 7. Its
    // length 13 is the flag byte and three times, in the order write, access, creation.
    ASSERT_TRUE(ParseZipUnixTimes(local, sizeof local, all));
    EXPECT_EQ(1u, FileTimeToUnixTime(all.write));
    EXPECT_EQ(2u, FileTimeToUnixTime(all.access));
    EXPECT_EQ(3u, FileTimeToUnixTime(all.creation));

    // Flags 0x1 only.
    const BYTE writeOnly[] = {'U', 'T', 5, 0, 1, 9, 0, 0, 0};
    ZipUnixTimes one;
    ASSERT_TRUE(ParseZipUnixTimes(writeOnly, sizeof writeOnly, one));
    EXPECT_TRUE(one.hasWrite && !one.hasAccess && !one.hasCreation);

    // A block announcing more than the field holds, and a field without "UT".
    const BYTE cut[] = {'U', 'T', 13, 0, 7, 1, 0, 0, 0};
    ZipUnixTimes none;
    // The block announces 13 bytes where 5 are left.
    EXPECT_FALSE(ParseZipUnixTimes(cut, sizeof cut, none));
    // Seven bytes cover the foreign block alone, so the search ends before "UT".
    EXPECT_FALSE(ParseZipUnixTimes(local, 7, none));
    EXPECT_FALSE(none.hasWrite);
}

}  // namespace
