// The volume table: card folders and their volume devices, pairing with raw devices, volume kinds,
// path tests, the wildcard matcher and the file-system walker.
#include "StorageFixtures.h"

#include "explorer/storage/Dsk.h"
#include "explorer/storage/FATHelper.h"
#include "explorer/storage/FSUtil.h"
#include "platform/wince/DeviceIo.h"

#include <gtest/gtest.h>
#include <set>

using namespace storage_test;

namespace {

// Checks the table of card folders, how its entries are paired with the raw devices of CDsk, and
// the path, wildcard and walking helpers beside it. Pairing needs both lists, so SetUp fills the
// devices before the volumes and TearDown releases them in reverse. Tests of the table use this
// fixture and the simulated card; pairing, path and wildcard tests work on values of their own.
// The last test walks the same card through the file system and through its raw device and expects
// the same names.
class FSUtilTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartLog(L"storage-fsutil");
        CDsk::Initialize();
        CFSUtil::Initialize();
    }
    void TearDown() override
    {
        CFSUtil::Finalize();
        CDsk::Finalize();
        StopLog();
        ForgetImages();
    }
};

TEST_F(FSUtilTable, StorageCardIsListedPairedAndOfItsKind)
{
    ASSERT_EQ(1, CFSUtil::GetVolumeCount());
    FATINFO* volume = CFSUtil::GetVolumeFI(0);
    EXPECT_EQ(CString(L"Storage Card"), volume->strFolderName);
    EXPECT_EQ(CString(L"\\Storage Card\\VOL:"), volume->strDevicePath);
    EXPECT_EQ(1, volume->bFATOk);
    // The link is kept on both sides, as an index into the other list, and the two have to agree.
    EXPECT_EQ(0, volume->nRawDeviceIndex);
    EXPECT_EQ(0, CDsk::GetCardDI(0)->nVolumeIndex);
    EXPECT_EQ(CString(L"FAT16"), volume->strFileSystem);
    EXPECT_EQ(volume, CFSUtil::FindVolumeFI(L"storage card"));
    // Lookups by folder take the name without its leading backslash and ignore case.
    EXPECT_EQ(CDsk::GetCardDI(0), CFSUtil::GetVolumeRawDevice(L"STORAGE CARD"));
    EXPECT_EQ(CDsk::GetCardDI(0), CFSUtil::FindRawResource(L"dsk1:"));
    // This miss is what writes the line looked for at the end of the test.
    EXPECT_EQ(nullptr, CFSUtil::FindRawResource(L"DSK2:"));
    EXPECT_EQ(nullptr, CFSUtil::GetVolumeFI(1));
    const struct {
        // Only the card folder itself has a volume kind, in either case and with or without a
        // closing backslash; a path inside it has none.
        const wchar_t* path;
        int kind;
    } kinds[] = {{L"\\Storage Card", eVolumeFAT16}, {L"\\Storage Card\\", eVolumeFAT16}, {L"\\storage card", eVolumeFAT16},
                 {L"\\Storage Card\\x", eVolumeNone}, {L"", eVolumeNone}, {L"\\Temp", eVolumeNone}};
    for (const auto& k : kinds) EXPECT_EQ(k.kind, CFSUtil::GetVolumeType(k.path)) << Narrow(k.path);
    EXPECT_TRUE(CFSUtil::IsOnStorageVolume(L"\\Storage Card\\Documents"));
    // The name starts like the card's but goes on, so the comparison has to end at a whole folder
    // name.
    EXPECT_FALSE(CFSUtil::IsOnStorageVolume(L"\\Storage Cards"));
    EXPECT_NE(std::string::npos, Log().find("No DSKINFO for the resource given..."));
}

TEST_F(FSUtilTable, RefusedVolumeRequestsMarkFileStoresAndNetworks)
{
    // The kind is taken from which step fails and with what error: an unsupported parameter
    // request means a file store, an open that finds no file means a network, and the other
    // failures here give Unknown.
    const struct {
        DWORD code;
        bool open;
        DWORD error;
        int kind;
        const wchar_t* name;
    } cases[] = {{IOCTL_DISK_GET_VOLUME_PARAMETERS, false, ERROR_NOT_SUPPORTED, eVolumeFileStore, L"DiskOnChip"},
                 {0, true, ERROR_FILE_NOT_FOUND, eVolumeNetwork, L"Network"},
                 {IOCTL_DISK_GET_VOLUME_PARAMETERS, false, ERROR_GEN_FAILURE, eVolumeUnknown, L"Unknown"},
                 {IOCTL_DISK_GET_FREE_SPACE, false, ERROR_GEN_FAILURE, eVolumeUnknown, L"Unknown"}};
    for (const auto& c : cases) {
        // The devices are refreshed before the failure is armed, so that their own opens and
        // requests do not use it up ahead of the volume's.
        CDsk::Refresh();
        if (c.open) CeFailNextOpen(c.error);
        else CeFailNextRequest(c.code, c.error);
        CFSUtil::Refresh();
        FATINFO* volume = CFSUtil::GetVolumeFI(0);
        ASSERT_NE(nullptr, volume);
        EXPECT_EQ(0, volume->bFATOk) << c.error;
        EXPECT_EQ(-1, volume->nRawDeviceIndex) << c.error;
        EXPECT_EQ(c.kind, CFSUtil::GetVolumeType(L"\\Storage Card")) << c.error;
        EXPECT_EQ(CString(c.name), volume->strFileSystem) << c.error;
        // All bits set marks a size that is not known, which the text shows as N/A.
        EXPECT_EQ(~0ull, volume->ullTotalBytes);
        EXPECT_EQ(CString(L"N/A"), volume->strTotalText);
    }
    EXPECT_NE(std::string::npos, Log().find("No matching raw device for volume '\\Storage Card\\VOL:'"));
}

// The caller owns the record and must delete it; the array it is put into holds just the pointer.
FATINFO* Volume(DWORD sectors, int ok = 1)
{
    FATINFO* v = new FATINFO;
    v->dwPartitionSectors = sectors;
    v->bFATOk = ok;
    return v;
}

DSKINFO* Device(DWORD sectors)
{
    DSKINFO* d = new DSKINFO;
    d->dwTotalSectors = sectors;
    return d;
}

TEST(VolumePairing, DevicesTakeTheClosestVolumeWithinATenth)
{
    // The limit is a tenth of the device's sectors: for 1000000, a volume of 900001 is 99999 away
    // and fits, while 899999 is 100001 away and does not. Among several the closest wins, 990000
    // over 950000, and the first of equals. A volume is given to one device, so the second of two
    // equal devices gets -1.
    const struct {
        std::vector<DWORD> devices;
        std::vector<DWORD> volumes;
        std::vector<int> expected;  // volume index of each device
    } cases[] = {
        {{1000000}, {900001}, {0}},
        {{1000000}, {899999}, {-1}},
        {{1000000}, {1000063, 1000063}, {0}},
        {{1000000}, {950000, 990000}, {1}},
        {{1000000, 2000000}, {2000100, 999900}, {1, 0}},
        {{1000000, 1000000}, {1000000}, {0, -1}},
        {{}, {1000}, {}},
    };
    for (const auto& c : cases) {
        CArray<DSKINFO*> devices;
        CArray<FATINFO*> volumes;
        for (DWORD s : c.devices) devices.Add(Device(s));
        for (DWORD s : c.volumes) volumes.Add(Volume(s));
        PairDevicesWithVolumes(devices, volumes);
        for (size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(c.expected[i], devices[(int)i]->nVolumeIndex) << i;
            if (c.expected[i] >= 0) {
                EXPECT_EQ((int)i, volumes[c.expected[i]]->nRawDeviceIndex);
            }
        }
        // A volume left without a device has its total shown as N/A.
        for (FATINFO* v : volumes)
            if (v->nRawDeviceIndex < 0) {
                EXPECT_EQ(CString(L"N/A"), v->strTotalText);
            }
        for (DSKINFO* d : devices) delete d;
        for (FATINFO* v : volumes) delete v;
    }
    CArray<DSKINFO*> devices;
    CArray<FATINFO*> volumes;
    devices.Add(Device(1000));
    // The sizes are equal, so it is the failed state alone that keeps these two apart.
    volumes.Add(Volume(1000, 0));
    PairDevicesWithVolumes(devices, volumes);
    EXPECT_EQ(-1, devices[0]->nVolumeIndex) << "a volume that failed its requests is not paired";
    delete devices[0];
    delete volumes[0];
}

TEST(FSUtilPaths, RootFolderAndPathUnder)
{
    // The root is the first folder with its leading backslash and no closing one; a path that does
    // not start with a backslash has none.
    const struct {
        const wchar_t* path;
        const wchar_t* root;
    } roots[] = {{L"\\Storage Card\\a\\b", L"\\Storage Card"}, {L"\\Storage Card", L"\\Storage Card"},
                 {L"\\", L""}, {L"", L""}, {L"Storage Card\\a", L""}, {L"\\a\\", L"\\a"}};
    for (const auto& r : roots) EXPECT_EQ(CString(r.root), CFSUtil::GetRootFolder(r.path)) << Narrow(r.path);
    // With prefix set, the folder itself and what lies below it count; without it, just the folder
    // itself. The match must end at a separator, so \ab is not under \a, and case is ignored for
    // umlauts too.
    const struct {
        const wchar_t* path;
        const wchar_t* folder;
        BOOL prefix;
        BOOL under;
    } cases[] = {{L"\\A\\b", L"\\a", TRUE, TRUE},  {L"\\a", L"\\A", TRUE, TRUE},   {L"\\ab", L"\\a", TRUE, FALSE},
                 {L"\\x", L"\\", TRUE, TRUE},      {L"\\", L"\\a", TRUE, FALSE},   {L"\\a\\b", L"\\a", FALSE, FALSE},
                 {L"\\A", L"\\a", FALSE, TRUE},
                 {L"\\M\u00dcLL\\x", L"\\M\u00fcll", TRUE, TRUE}, {L"\\\u00c4rger", L"\\\u00e4rger", FALSE, TRUE},
                 {L"\\M\u00fcller", L"\\M\u00dcLL", TRUE, FALSE}};
    for (const auto& c : cases)
        EXPECT_EQ(c.under, CFSUtil::IsPathUnder(c.path, c.folder, c.prefix)) << Narrow(c.path) << " " << Narrow(c.folder);
}

TEST(FSUtilPaths, WildcardMatchingInOnePass)
{
    // A star stops at the first place where the next mask character fits and does not try again:
    // in banana, *a stops at the second letter, and the rest, nana, is left over. A star also
    // needs at least one character, so it does not match the empty name, and *.* asks for a real
    // dot.
    const struct {
        const wchar_t* name;
        const wchar_t* mask;
        BOOL match;
    } cases[] = {
        {L"readme", L"READ*", TRUE}, {L"a.txt", L"*.TXT", TRUE}, {L"", L"", TRUE},      {L"x", L"", FALSE},
        {L"anything", L"*", TRUE},   {L"", L"*", FALSE},         {L"noext", L"*.*", FALSE}, {L"a.b", L"*.*", TRUE},
        {L"banana", L"*a", FALSE},   {L"abc", L"*?", FALSE},     {L"a.c", L"*.?", TRUE}, {L"abc", L"a?c", TRUE},
        {L"abc", L"a?d", FALSE},     {L"ABC", L"abc", TRUE},     {L"ab", L"abc", FALSE},
        {L"M\u00fcll.txt", L"M\u00dcLL.*", TRUE}, {L"\u00e4rger", L"\u00c4RGER", TRUE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.match, CFSUtil::MatchWildcard(c.name, c.mask)) << Narrow(c.name) << " / " << Narrow(c.mask);
}

std::string Upper(std::string s)
{
    // The cast matters: toupper is undefined for a negative char, which bytes above 127 can be.
    for (char& c : s) c = (char)toupper((unsigned char)c);
    return s;
}

// Both walkers see the same card: the platform's file search over the card folder and the raw reader
// over its raw device (the folder and the image are made from one source).
class Names : public CFSEnumSink {
public:
    // A set, so the two walkers may report the names in different orders.
    std::set<std::string> names;
    // Counted down before the test against 0: with 2 the second item ends the walk, while -1 moves
    // away from 0 and lets it run on.
    int stopAfter = -1;
    BOOL EnumItemFATFS(FATFINDDATA* e, const wchar_t* folder) override
    {
        // 0x08 is the FAT volume label attribute. The label and the dot entries exist in the raw
        // directory but are no files the other walker should match.
        if (e->dwAttributes & 0x08 || e->strLongName == L"." || e->strLongName == L"..") return TRUE;
        names.insert(Narrow(folder) + "\\" + Narrow(e->strLongName));
        return TRUE;
    }
    BOOL EnumItemFS(WIN32_FIND_DATAW* e, const wchar_t* folder) override
    {
        std::string f = Narrow(folder);
        // Cuts the card folder off so that both walkers name items from the card's root: \Storage
        // Card\Docs becomes \Docs, and \Storage Card alone, having no second backslash, becomes
        // empty.
        names.insert(f.substr(f.find('\\', 1) == std::string::npos ? f.size() : f.find('\\', 1)) + "\\" + Narrow(e->cFileName));
        return --stopAfter != 0;
    }
};

TEST_F(FSUtilTable, FileSystemWalkerAndRawWalkerAgree)
{
    Names fs, raw;
    EXPECT_TRUE(CFSUtil::EnumFS(L"\\Storage Card", L"*", &fs, TRUE));
    FATVOLUME volume;
    CFATHelper::Initialize();
    ASSERT_TRUE(CFATHelper::FATInit(&volume, L"Storage Card"));
    EXPECT_TRUE(CFATHelper::EnumFATFS(&volume, L"\\", L"*", &raw, TRUE));
    CFATHelper::FATClose(&volume);
    std::set<std::string> rawNames;
    // For items in the root the folder is already a backslash, so the joined name starts with two;
    // one is dropped.
    for (const std::string& n : raw.names) rawNames.insert(Upper(n.rfind("\\\\", 0) == 0 ? n.substr(1) : n));
    std::set<std::string> fsNames;
    for (const std::string& n : fs.names) fsNames.insert(Upper(n));
    // Guards the comparison below, which two empty sets would pass.
    ASSERT_GT(fsNames.size(), 4u);
    EXPECT_EQ(fsNames, rawNames) << "8.3 names are read as stored; the lower-case marks are not applied";

    Names stopped;
    stopped.stopAfter = 2;
    // A walk ended by its sink still counts as a success; a missing sink is what gives FALSE.
    EXPECT_TRUE(CFSUtil::EnumFS(L"\\Storage Card", L"*", &stopped, TRUE));
    EXPECT_EQ(2u, stopped.names.size());
    EXPECT_FALSE(CFSUtil::EnumFS(L"\\Storage Card", L"*", nullptr, TRUE));
    EXPECT_FALSE(CFATHelper::EnumFATFS(&volume, L"\\", L"*", nullptr, TRUE));
}

} // namespace
