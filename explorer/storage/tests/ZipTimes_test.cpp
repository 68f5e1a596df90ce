// The ZIP records' times: the extended timestamp read as unsigned seconds (dates after 2038), and DOS times
// converted with the offset from UTC of their own date (summer or winter time), each through our writer, our
// reader and Python's zipfile.
#include "explorer/storage/ZipReader.h"
#include "explorer/storage/ZipTimes.h"
#include "explorer/storage/ZipWriter.h"
#include "explorer/storage/tests/ZipHostTools.h"
#include "platform/fat/DosTime.h"

#include <gtest/gtest.h>

using namespace zip_test;

namespace {

constexpr LONGLONG k2050 = 2524608000;  // 2050-01-01 00:00:00 UTC, past the signed 32-bit range

std::string PythonIn(const std::wstring& folder, const std::string& script)
{
    std::string out;
    EXPECT_EQ(0, RunHost("cd " + Quote(UnixPath(folder)) + " && python3 -c " +
                             Quote("import zipfile,struct\n" + script), &out))
        << out;
    return out;
}

// The entries' write times by name, as our reader lists them.
std::vector<std::pair<std::wstring, FILETIME>> Listed(const std::wstring& archive)
{
    std::vector<std::pair<std::wstring, FILETIME>> listed;
    ZIPHANDLE* reader = ZipReaderOpen(archive.c_str(), nullptr);
    EXPECT_NE(nullptr, reader);
    if (!reader) return listed;
    ZIPITEMINFO info;
    ZipReaderGetItem(reader, -1, &info);
    for (int i = 0, count = info.index; i < count; ++i)
        if (ZipReaderGetItem(reader, i, &info) == eZipOk) listed.emplace_back(info.name, info.writeTime);
    ZipReaderClose(reader);
    return listed;
}

TEST(ZipTimes, ExtendedTimestampAfter2038)
{
    std::wstring folder = FreshFolder(L"Times2050");
    PythonIn(folder, "z=zipfile.ZipFile('py.zip','w')\n"
                     "i=zipfile.ZipInfo('later.txt',(2049,12,31,0,0,0))\n"
                     "i.extra=b'UT'+struct.pack('<HBL',5,1,2524608000)\n"
                     "z.writestr(i,b'x')\n"
                     "z.close()\n");
    auto listed = Listed(folder + L"\\py.zip");
    ASSERT_EQ(1u, listed.size());
    EXPECT_EQ((DWORD)k2050, FileTimeToUnixTime(listed[0].second)) << "an archive of another tool";

    // Our writer stores it and our reader and Python read it back.
    WriteFileBytes(folder + L"\\f.txt", "dated 2050", k2050);
    ZIPHANDLE* writer = ZipWriterCreate((folder + L"\\ours.zip").c_str(), nullptr);
    ASSERT_NE(nullptr, writer);
    ASSERT_EQ(0u, ZipWriterAddFile(writer, L"f.txt", (folder + L"\\f.txt").c_str()));
    ASSERT_EQ(0u, ZipWriterClose(writer));
    listed = Listed(folder + L"\\ours.zip");
    ASSERT_EQ(1u, listed.size());
    SYSTEMTIME st;
    FileTimeToSystemTime(&listed[0].second, &st);
    EXPECT_EQ(2050, st.wYear);
    EXPECT_EQ((DWORD)k2050, FileTimeToUnixTime(listed[0].second));
    EXPECT_EQ("2524608000\n", PythonIn(folder, "e=zipfile.ZipFile('ours.zip').infolist()[0].extra\n"
                                               "print(struct.unpack('<L',e[e.find(b'UT')+5:][:4])[0])\n"));
}

// Run by explorer_zip_summer_time_test under a zone with summer time; skipped elsewhere.
TEST(ZipSummerTime, DosTimesTakeTheOffsetOfTheirOwnDate)
{
    TIME_ZONE_INFORMATION zone;
    if (GetTimeZoneInformation(&zone) == TIME_ZONE_ID_UNKNOWN || zone.DaylightBias == 0)
        GTEST_SKIP() << "the device's zone has no summer time";
    LONG winter = -zone.Bias, summer = -(zone.Bias + zone.DaylightBias);  // minutes east of UTC
    ASSERT_NE(winter, summer);
    std::wstring folder = FreshFolder(L"TimesSummer");
    // Python writes the DOS fields as given, without an extended timestamp.
    PythonIn(folder, "z=zipfile.ZipFile('dos.zip','w')\n"
                     "z.writestr(zipfile.ZipInfo('january.txt',(2023,1,15,12,0,0)),b'j')\n"
                     "z.writestr(zipfile.ZipInfo('july.txt',(2023,7,15,12,0,0)),b'j')\n"
                     "z.close()\n");
    struct {
        const wchar_t* name;
        LONGLONG noonUtc;  // 12:00 UTC of the entry's day
        LONG offset;
    } cases[] = {{L"january.txt", 1673784000, winter}, {L"july.txt", 1689422400, summer}};
    auto listed = Listed(folder + L"\\dos.zip");
    ASSERT_EQ(2u, listed.size());
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(testing::Message() << (int)i);
        EXPECT_EQ(cases[i].name, listed[i].first);
        EXPECT_EQ((DWORD)(cases[i].noonUtc - cases[i].offset * 60), FileTimeToUnixTime(listed[i].second))
            << "12:00 local on that day";
        // The writer's side: 12:00 local on that day is stored as 12:00.
        DWORD dos = FileTimeToDosDateTime(UnixTimeToFileTime(cases[i].noonUtc - cases[i].offset * 60));
        EXPECT_EQ(12u << 11, LOWORD(dos));
    }
    // And through our writer as Python reads the DOS fields.
    WriteFileBytes(folder + L"\\july.txt", "j", cases[1].noonUtc - summer * 60);
    ZIPHANDLE* writer = ZipWriterCreate((folder + L"\\ours.zip").c_str(), nullptr);
    ASSERT_NE(nullptr, writer);
    ASSERT_EQ(0u, ZipWriterAddFile(writer, L"july.txt", (folder + L"\\july.txt").c_str()));
    ASSERT_EQ(0u, ZipWriterClose(writer));
    EXPECT_EQ("(2023, 7, 15, 12, 0, 0)\n", PythonIn(folder, "print(zipfile.ZipFile('ours.zip').infolist()[0].date_time)"));
}

}  // namespace
