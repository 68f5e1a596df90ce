// Folder walks for a sink, through the device's folder search or the raw FAT reader, and the open-volume
// cache behind the raw walks; the open command of a file type.
#include "explorer/panels/FolderEnum.h"

#include "explorer/core/Settings.h"
#include "explorer/panels/VolumeCache.h"
#include "explorer/storage/Dsk.h"
#include "explorer/storage/FATHelper.h"
#include "explorer/storage/FSUtil.h"
#include "platform/testing/HostCommand.h"
#include "platform/testing/TestDevice.h"
#include "platform/wince/DeviceFiles.h"
#include "platform/wince/DeviceIo.h"
#include "platform/wince/DeviceFileData.h"
#include "platform/wince/RawDevices.h"
#include "platform/wince/VolumeDevices.h"

#include <gtest/gtest.h>
#include <fstream>
#include <map>
#include <set>

namespace {

// Records the entries as "<folder>|<name>" in lower case, and which walker delivered them.
class RecordingSink : public CFSEnumSink {
public:
    BOOL EnumItemFATFS(FATFINDDATA* entry, const wchar_t* folder) override
    {
        ++fatCalls;
        const CString& name = entry->strLongName.IsEmpty() ? entry->strShortName : entry->strLongName;
        names.insert(Narrow(m_strBaseFolder + folder + L"|" + name));
        firstClusters[Narrow(name)] = entry->dwFirstCluster;
        return TRUE;
    }
    BOOL EnumItemFS(WIN32_FIND_DATAW* entry, const wchar_t* folder) override
    {
        ++fsCalls;
        names.insert(Narrow(CString(folder) + L"|" + entry->cFileName));
        return TRUE;
    }
    static std::string Narrow(const CString& text)
    {
        std::string s;
        for (int i = 0; i < text.GetLength(); ++i) s += (char)towlower(text[i]);
        return s;
    }
    int fatCalls = 0;
    int fsCalls = 0;
    std::set<std::string> names;
    std::map<std::string, DWORD> firstClusters;  // of the raw walk's entries, by name
    std::string All() const
    {
        std::string all;
        for (const std::string& n : names) all += n + "\n";
        return all;
    }
};

class FolderEnum : public ::testing::Test {
protected:
    void SetUp() override
    {
        CFATHelper::Initialize();
        CDsk::Initialize();
        CFSUtil::Initialize();
    }
    void TearDown() override
    {
        FreeVolumeList();
        CFSUtil::Finalize();
        CDsk::Finalize();
        CFATHelper::Finalize();
        CeResetRawDevices();
        CeResetVolumeDevices();
        GetProfileSettings().m_bUseFATFS = 0;
    }
};

} // namespace

TEST_F(FolderEnum, CardRootThroughBothWalkersGivesTheSameEntries)
{
    RecordingSink fs, fat;
    GetProfileSettings().m_bUseFATFS = 0;
    EnumerateFolder(L"\\Storage Card", L"*", &fs, FALSE);
    GetProfileSettings().m_bUseFATFS = 1;
    EnumerateFolder(L"\\Storage Card", L"*", &fat, FALSE);
    EXPECT_GT(fs.fsCalls, 0);
    EXPECT_EQ(0, fs.fatCalls);
    EXPECT_GT(fat.fatCalls, 0);
    EXPECT_EQ(0, fat.fsCalls);
    EXPECT_TRUE(fs.names.count("\\storage card|readme.txt"));
    // The raw walk's folder is the card root followed by the walker's own "\\".
    EXPECT_TRUE(fat.names.count("\\storage card\\|readme.txt")) << fat.All();
    EXPECT_EQ(1, GetCachedVolumeCount());
    EXPECT_EQ(OpenVolumeByName(L"storage card"), OpenVolumeByName(L"Storage Card"));
    EXPECT_EQ(1, GetCachedVolumeCount());
    EXPECT_EQ(OpenVolumeByName(L"Storage Card"), GetVolumeOfPath(L"\\Storage Card\\Documents\\x"));
    EXPECT_EQ(nullptr, GetVolumeOfPath(L"\\"));
    EXPECT_EQ(nullptr, OpenVolumeByName(L"Temp")) << "no card of that name";
}

TEST_F(FolderEnum, DeviceFoldersAndUnreadableCardsUseTheFolderSearch)
{
    GetProfileSettings().m_bUseFATFS = 1;
    RecordingSink device;
    EnumerateFolder(L"\\", L"*", &device, FALSE);
    EXPECT_TRUE(device.names.count("\\|windows"));
    EXPECT_EQ(0, device.fatCalls);

    // The card's raw device points at a file that is no FAT image: the walk still lists the card.
    std::wstring bogus = testing_support::DeviceDataFolder() + L"\\not-a-card.img";
    std::ofstream(bogus.c_str(), std::ios::binary) << std::string(4096, 'x');
    CeSetRawDeviceImage(L"DSK1:", bogus.c_str());
    RecordingSink card;
    EnumerateFolder(L"\\Storage Card", L"*", &card, FALSE);
    EXPECT_EQ(0, card.fatCalls);
    EXPECT_TRUE(card.names.count("\\storage card|readme.txt"));
    EXPECT_EQ(0, GetCachedVolumeCount());
    DeleteFileW(bogus.c_str());

    EnumerateFolder(L"\\", L"*", nullptr, FALSE);  // no sink, no walk, no crash
}

TEST_F(FolderEnum, AChangedCardIsReadAgainOnlyAfterItWasMarked)
{
    // A copy of the card image that the test may change behind the reader's back.
    std::wstring image = testing_support::DeviceDataFolder() + L"\\card-copy.img";
    ASSERT_TRUE(CopyFileW((testing_support::DeviceDataFolder() + L"\\card1.img").c_str(), image.c_str(), FALSE));
    CeSetRawDeviceImage(L"DSK1:", image.c_str());
    GetProfileSettings().m_bUseFATFS = 1;
    RecordingSink before;
    EnumerateFolder(L"\\Storage Card", L"*", &before, FALSE);
    ASSERT_TRUE(before.names.count("\\storage card\\|readme.txt")) << before.All();

    // Rename the root entry in the image behind the reader's back: in its long name when it has one (the
    // 8.3 name and so the checksum stay), else in its 8.3 name.
    std::string bytes = testing_support::ReadFileBytes(image);
    const std::string longPart("r\0e\0a\0d\0m\0", 10), shortName("README  TXT");
    size_t at = bytes.find(longPart);
    if (at != std::string::npos)
        bytes.replace(at, longPart.size(), std::string("r\0e\0n\0a\0m\0", 10));
    else if ((at = bytes.find(shortName)) != std::string::npos)
        bytes.replace(at, shortName.size(), "RENAME  TXT");
    ASSERT_NE(std::string::npos, at);
    {
        std::ofstream out(image.c_str(), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), (std::streamsize)bytes.size());
    }
    MarkVolumeChanged(L"\\Temp\\x");  // another volume: nothing
    MarkVolumeChanged(L"\\");
    MarkVolumeChanged(L"\\Storage Card\\readme.txt");
    RecordingSink after;
    EnumerateFolder(L"\\Storage Card", L"*", &after, FALSE);
    EXPECT_FALSE(after.names.count("\\storage card\\|readme.txt")) << after.All();
    EXPECT_TRUE(after.names.count("\\storage card\\|rename.txt")) << "the walk after the mark reads the changed root folder";
    EXPECT_EQ(1, GetCachedVolumeCount());
    FreeVolumeList();
    EXPECT_EQ(0, GetCachedVolumeCount());
    CeSetRawDeviceImage(L"DSK1:", L"");
    DeleteFileW(image.c_str());
}

// The program's own writes through the device calls reach the raw walk without a mark: a new folder, a new
// file with its cluster chain, and a rename.
TEST_F(FolderEnum, TheProgramsOwnWritesAreSeenByTheRawWalk)
{
    const std::wstring folder = L"\\Storage Card\\Raw New Folder", file = L"\\Storage Card\\raw new file.txt",
                       renamed = L"\\Storage Card\\raw renamed file.txt";
    CeRemoveDirectory(folder.c_str());
    DeleteFileW(file.c_str());
    DeleteFileW(renamed.c_str());
    GetProfileSettings().m_bUseFATFS = 1;
    RecordingSink first;
    EnumerateFolder(L"\\Storage Card", L"*", &first, FALSE);
    ASSERT_GT(first.fatCalls, 0);
    ASSERT_FALSE(first.names.count("\\storage card\\|raw new folder"));

    ASSERT_TRUE(CeCreateDirectory(folder.c_str()));
    HANDLE h = CeCreateFile(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    DWORD put = 0;
    CeWriteFile(h, "written by the program", 22, &put, nullptr);
    CeCloseHandle(h);
    RecordingSink second;
    EnumerateFolder(L"\\Storage Card", L"*", &second, FALSE);
    EXPECT_GT(second.fatCalls, 0);
    EXPECT_TRUE(second.names.count("\\storage card\\|raw new folder")) << second.All();
    EXPECT_TRUE(second.names.count("\\storage card\\|raw new file.txt")) << second.All();
    EXPECT_GE(second.firstClusters["raw new file.txt"], 2u) << "the new file has its cluster chain";

    ASSERT_TRUE(CeMoveFile(file.c_str(), renamed.c_str()));
    RecordingSink third;
    EnumerateFolder(L"\\Storage Card", L"*", &third, FALSE);
    EXPECT_FALSE(third.names.count("\\storage card\\|raw new file.txt")) << third.All();
    EXPECT_TRUE(third.names.count("\\storage card\\|raw renamed file.txt")) << third.All();
    CeRemoveDirectory(folder.c_str());
    DeleteFileW(renamed.c_str());
}

// A card file's times are the same through both walkers: the raw walk's FAT fields hold the device's local time
// on the file's date, two-second write times and creation times to the hundredth. (The raw walk gave local time as
// UTC, the image held today's offset for a summer date, and an odd creation second was lost or added.) Also run
// in a zone with summer time.
TEST_F(FolderEnum, ACardFilesTimesAreTheSameThroughBothWalkers)
{
    struct TimeSink : CFSEnumSink {
        BOOL EnumItemFATFS(FATFINDDATA* entry, const wchar_t*) override
        {
            if (entry->strLongName.CompareNoCase(L"when.txt") == 0) written = entry->ftWritten, created = entry->ftCreated;
            return TRUE;
        }
        BOOL EnumItemFS(WIN32_FIND_DATAW* entry, const wchar_t*) override
        {
            if (_wcsicmp(entry->cFileName, L"when.txt") == 0)
                written = entry->ftLastWriteTime, created = entry->ftCreationTime;
            return TRUE;
        }
        FILETIME written = {}, created = {};
    };
    auto ticks = [](const FILETIME& time) { return ((ULONGLONG)time.dwHighDateTime << 32) | time.dwLowDateTime; };
    const std::string card = testing_support::HostDeviceRoot() + "/Storage Card";
    for (const char* stamp : {"2024-07-15 21:30:05.457", "2024-01-15 23:59:59.999", "2023-10-29 00:30:02.120"}) {
        SCOPED_TRACE(stamp);
        ASSERT_EQ(0, testing_support::RunHostCommand("cd " + testing_support::ShellQuote(card) +
                                                     " && printf x > when.txt && touch -d '" + stamp +
                                                     " UTC' when.txt"));
        MarkVolumeChanged(L"\\Storage Card\\when.txt");
        TimeSink fs, fat;
        GetProfileSettings().m_bUseFATFS = 0;
        EnumerateFolder(L"\\Storage Card", L"*", &fs, FALSE);
        GetProfileSettings().m_bUseFATFS = 1;
        EnumerateFolder(L"\\Storage Card", L"*", &fat, FALSE);
        ASSERT_NE(0u, ticks(fs.written));
        constexpr ULONGLONG kSecond = 10000000;
        EXPECT_EQ(ticks(fs.written) / (2 * kSecond) * 2 * kSecond, ticks(fat.written));
        EXPECT_EQ(ticks(fs.created) / 100000 * 100000, ticks(fat.created));
        // mtools shows the image's field as it stands: the file's local time on its date, as python gives it.
        std::string shown;
        EXPECT_EQ(0, testing_support::RunHostCommand(
                         "cd " + testing_support::ShellQuote(card) + " && MTOOLS_SKIP_CHECK=1 mdir -i " +
                             testing_support::ShellQuote(testing_support::HostDeviceHome() + "/card1.img") +
                             " ::/when.txt | python3 -c 'import datetime, os, re, sys; "
                             "t = datetime.datetime.fromtimestamp(os.stat(\"when.txt\").st_mtime); "
                             "shown = sys.stdin.read(); print(t, os.environ.get(\"TZ\"), shown); "
                             "sys.exit(not re.search(t.strftime(\"%Y-%m-%d\") + r\"\\s+%d:%02d\" % (t.hour, t.minute), shown))'",
                         &shown))
            << shown;
        FreeVolumeList();
    }
    DeleteFileW(L"\\Storage Card\\when.txt");
}

TEST(OpenCommand, FromTheTypesClassOrNotAvailable)
{
    CString command;
    GetOpenCommand(L"\\My Documents\\a.txt", command);
    EXPECT_FALSE(command.IsEmpty());
    EXPECT_NE(CString(L"N/A"), command);
    for (const wchar_t* path : {L"\\My Documents\\noextension", L"x", L"", L"\\a.unregistered-type"}) {
        GetOpenCommand(path, command);
        EXPECT_EQ(CString(L"N/A"), command);
    }
}
