// The card image written from a folder, checked with fsck.fat and mtools; the card's image kept in step with
// its folder; full cards and injected read and write failures.
#include "platform/device/DeviceConfig.h"
#include "platform/testing/GuiDriver.h"
#include "platform/testing/HostCommand.h"
#include "platform/testing/TestDevice.h"
#include "platform/card/StorageCard.h"
#include "platform/wince/DeviceDiskSpace.h"
#include "platform/wince/DeviceFileData.h"
#include "platform/wince/DeviceFiles.h"
#include "platform/wince/DeviceIo.h"
#include "platform/wince/DiskIoctl.h"
#include "platform/card/FatImageBuilder.h"
#include "platform/fat/FatLayout.h"
#include "platform/wince/VolumeDevices.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using testing_support::HostDeviceHome;
using testing_support::HostDeviceRoot;
using testing_support::RunHostCommand;
using testing_support::ShellQuote;

namespace {

std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

std::wstring WinePath(const std::string& unixPath) { return device::UnixToWinePath(Wide(unixPath)); }

std::wstring FromUtf8(const std::string& text)
{
    std::wstring wide(MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, &wide[0], (int)wide.size());
    wide.pop_back();
    return wide;
}

// Runs a host command and expects status 0.
void Host(const std::string& command)
{
    std::string output;
    int status = RunHostCommand(command, &output);
    ASSERT_EQ(0, status) << command << "\n" << output;
}

// A folder of long and short names, nested folders, an empty file and files spanning clusters.
void MakeSourceTree(const std::string& root)
{
    Host("rm -rf " + ShellQuote(root) + " && mkdir -p " + ShellQuote(root + "/Docs/Level Two/Third level") + " " +
         ShellQuote(root + "/EMPTY") + " && cd " + ShellQuote(root) +
         " && head -c 100 /dev/urandom > README.TXT && head -c 70000 /dev/urandom > 'A long name with spaces.bin'"
         " && : > zero.dat && printf 'x' > 'Docs/Level Two/Third level/leaf.txt'"
         " && head -c 5000 /dev/urandom > \"Docs/it's mixed Case.Txt\""
         " && for i in $(seq 1 60); do head -c $((i * 97)) /dev/urandom > \"Docs/entry number $i of many.txt\"; done"
         // Real 8.3 names that look like the aliases of long names beside them keep their names.
         " && echo long > 'foo bar.txt' && echo real > FOOBAR~1.TXT && mkdir 'New Folder' NEWFOL~1"
         " && echo inner > NEWFOL~1/IN.TXT");
}

struct Format {
    const char* name;
    const char* options;  // of mkfs.fat
    const char* kib;      // image size
    DWORD patchAt = 0, patchSize = 0, patchValue = 0;  // a boot field written over in both boot sectors (0: none)
};

class FatImageBuild : public ::testing::TestWithParam<Format> {};

TEST_P(FatImageBuild, HoldsTheFolderAndPassesTheChecker)
{
    std::string work = HostDeviceHome() + "/fatbuild-" + GetParam().name;
    std::string source = work + "/source", model = work + "/model.img", image = work + "/built.img";
    RunHostCommand("rm -rf " + ShellQuote(work));
    MakeSourceTree(source);
    Host("mkfs.fat -C " + std::string(GetParam().options) + " " + ShellQuote(model) + " " + GetParam().kib + " >/dev/null");
    if (GetParam().patchAt)
        for (DWORD at : {GetParam().patchAt, 6 * 512 + GetParam().patchAt})
            Host("python3 -c 'import sys; f = open(sys.argv[1], \"r+b\"); f.seek(int(sys.argv[2]));"
                 " f.write(int(sys.argv[4]).to_bytes(int(sys.argv[3]), \"little\"))' " +
                 ShellQuote(model) + " " + std::to_string(at) + " " + std::to_string(GetParam().patchSize) + " " +
                 std::to_string(GetParam().patchValue));
    ASSERT_TRUE(BuildFatImage(WinePath(source), WinePath(model), WinePath(image))) << GetLastError();
    Host("fsck.fat -n " + ShellQuote(image));
    Host("export MTOOLS_SKIP_CHECK=1; rm -rf " + ShellQuote(work + "/out") + " && mkdir " + ShellQuote(work + "/out") +
         " && mcopy -s -n -Q -i " + ShellQuote(image) + " ::/* " + ShellQuote(work + "/out/") + " && diff -r " +
         ShellQuote(source) + " " + ShellQuote(work + "/out"));
    // The label of the model stays.
    std::string listing;
    EXPECT_EQ(0, RunHostCommand("MTOOLS_SKIP_CHECK=1 mdir -i " + ShellQuote(image) + " ::/", &listing));
    EXPECT_NE(std::string::npos, listing.find("Volume in drive : is FVCARD")) << listing;
    RunHostCommand("rm -rf " + ShellQuote(work));
}

INSTANTIATE_TEST_SUITE_P(Formats, FatImageBuild,
                         ::testing::Values(Format{"fat12", "-F 12 -n FVCARD", "2048"},
                                           Format{"fat12full", "-F 12 -s 4 -n FVCARD", "2064"},
                                           Format{"fat16", "-F 16 -n FVCARD", "16384"},
                                           Format{"fat32", "-F 32 -n FVCARD", "40000"},
                                           // Damaged fields a checker takes: the image built is still sound.
                                           Format{"fat32backuponinfo", "-F 32 -n FVCARD", "40000", 50, 2, 1}),
                         [](const ::testing::TestParamInfo<Format>& info) { return std::string(info.param.name); });

// One name of an image's folder as mdir lists it: its short name, upper-cased (mtools keeps an all-lower name's
// case in flags, where the image holds a long name), and its long name (empty when it has none).
struct ListedName {
    std::string shortName, longName;
};

// The names of an image's folders ("c1", "" for the root) in each folder's order, short names read in the code
// page the mtoolsrc file names.
std::map<std::string, std::vector<ListedName>> ImageNames(const std::string& mtoolsrc, const std::string& image,
                                                          const std::vector<std::string>& folders)
{
    std::string command = "export MTOOLS_SKIP_CHECK=1 LC_ALL=C.UTF-8 MTOOLSRC=" + ShellQuote(mtoolsrc) +
                          " && python3 -c '"
                          "import re, subprocess, sys\n"
                          "for folder in sys.argv[2:]:\n"
                          "    text = subprocess.run([\"mdir\", \"-a\", \"-i\", sys.argv[1], \"::/\" + folder],"
                          " capture_output=True, encoding=\"utf-8\").stdout\n"
                          "    for line in text.splitlines():\n"
                          "        m = re.match(r\"^(.{8}) (.{3}) +(<DIR>|\\d+) +\\S+ +\\S+ *(.*)$\", line)\n"
                          "        if m and m.group(1).strip() not in (\"\", \".\", \"..\"):\n"
                          "            short = (m.group(1).strip() + \".\" + m.group(2).strip()).rstrip(\".\").upper()\n"
                          "            print(folder + \"\\t\" + short + \"\\t\" + m.group(4))' " +
                          ShellQuote(image);
    for (const std::string& folder : folders) command += " " + ShellQuote(folder);
    std::string listing;
    EXPECT_EQ(0, RunHostCommand(command, &listing)) << listing;
    std::map<std::string, std::vector<ListedName>> names;
    for (size_t at = 0; at < listing.size();) {
        const size_t end = std::min(listing.find('\n', at), listing.size());
        const std::string line = listing.substr(at, end - at);
        const size_t tab = line.find('\t'), second = line.find('\t', tab + 1);
        if (second != std::string::npos)
            names[line.substr(0, tab)].push_back({line.substr(tab + 1, second - tab - 1), line.substr(second + 1)});
        at = end + 1;
    }
    return names;
}

// The short names the image gives long names are those mtools gives the same names, each case in a folder of
// its own, its files copied by mtools in the order the image lists them (the order decides which name of a
// basis takes which "~n"): the upper-case form where only the case differs, a "~n" tail where letters were lost
// or cut, "_" for a character the code page holds no letter for.
TEST(FatImageBuild, ShortNamesAreThoseMtoolsGives)
{
    const struct {
        const char* what;
        std::vector<const char*> names;  // a name ending in "/" is a folder
    } cases[] = {
        {"case, spaces, dots, marks, cut names and letters of the code page",
         {"readme.txt", "Mixed.Txt", "long name.txt", "a.b.c", "ab+c.txt", "abcdefghi.txt", "x.html",
          "verylongname.tx", ".hidden", "UPPER.TXT", "lower", "my_file.txt", "café.txt", "CAFÉ2.TXT",
          "naïve file.txt", "Ærø.txt", "ÉTÉ", "Ñandú.doc", "ß.txt", "Øx.txt", "Ïb.txt", "Docs/"}},
        {"a name with no letter of the code page", {"日本語.txt"}},
        {"names of one basis with no letter of the code page: the first takes it",
         {"日本語.txt", "本日語.txt", "語本日.txt"}},
        {"letters outside the code page beside letters, in the base and in the extension",
         {"a日本.txt", "日本a.txt", "x.日本", "abc.日本語", "é日.txt"}},
        {"Greek and Cyrillic letters", {"ΑΒΓ.txt", "Привет.txt", "aπb.txt", "abc.π"}},
        {"a surrogate pair is one character",
         {"😀.txt", "a😀b.txt", "😀😀😀😀😀😀😀😀.txt", "😀😀😀😀😀😀😀😀😀.txt"}},
        {"a character whose nearest in the code page is a control byte", {"§.txt", "a¶"}},
        {"a part is cut to 8 and 3 characters before its spaces and dots are dropped",
         {"a b c d e f g h i j.txt", "a.b.c.d.e.f.g.txt", "abcdefgh.日本語", "x.a  b", "x.h tm", "日本語日本語日本.txt"}},
        {"leading spaces and dots are dropped before the extension is found", {" .txt", "..dots"}},
        {"an apostrophe is no short-name character", {"'A", "a'b.txt"}},
        {"an upper-case 8.3 name with an apostrophe takes a long name", {"A'B.TXT"}},
        {"a short form that names a device takes a tail", {"ÀUX.txt", "COM¹", "NÛL"}},
        {"names of one basis past ~9",
         {"long name number 1.txt", "long name number 2.txt", "long name number 3.txt", "long name number 4.txt",
          "long name number 5.txt", "long name number 6.txt", "long name number 7.txt", "long name number 8.txt",
          "long name number 9.txt", "long name number 10.txt", "long name number 11.txt"}},
    };
    const std::string work = HostDeviceHome() + "/fatbuild-short";
    // mtools names short names in the card's code page, the device's OEM code page.
    std::string script = "rm -rf " + ShellQuote(work) + " && mkdir -p " + ShellQuote(work + "/source") + " && cd " +
                         ShellQuote(work) + " && echo default_codepage=" + std::to_string(GetOEMCP()) +
                         " > mtoolsrc && mkfs.fat -C -F 16 model.img 16384 >/dev/null && cp model.img tools.img"
                         " && export LC_ALL=C.UTF-8 MTOOLSRC=$PWD/mtoolsrc MTOOLS_SKIP_CHECK=1";
    for (size_t i = 0; i < std::size(cases); ++i) {
        const std::string folder = "c" + std::to_string(i);
        // The image lists a folder's names in this order.
        std::vector<std::pair<std::wstring, std::string>> names;
        for (const char* name : cases[i].names) names.emplace_back(FromUtf8(name), name);
        std::sort(names.begin(), names.end(),
                  [](const auto& a, const auto& b) { return _wcsicmp(a.first.c_str(), b.first.c_str()) < 0; });
        script += " && mkdir source/" + folder + " && mmd -i tools.img ::/" + folder;
        for (const auto& name : names) {
            std::string path = folder + "/" + name.second;
            if (path.back() == '/') {
                path.pop_back();
                script += " && mkdir " + ShellQuote("source/" + path) + " && mmd -i tools.img " + ShellQuote("::/" + path);
            } else {
                script += " && echo x > " + ShellQuote("source/" + path) + " && mcopy -i tools.img " +
                          ShellQuote("source/" + path) + " " + ShellQuote("::/" + path);
            }
        }
    }
    Host(script);
    ASSERT_TRUE(BuildFatImage(WinePath(work + "/source"), WinePath(work + "/model.img"), WinePath(work + "/built.img")))
        << GetLastError();
    Host("fsck.fat -n " + ShellQuote(work + "/built.img"));
    std::vector<std::string> folders;
    for (size_t i = 0; i < std::size(cases); ++i) folders.push_back("c" + std::to_string(i));
    const auto built = ImageNames(work + "/mtoolsrc", work + "/built.img", folders);
    const auto tools = ImageNames(work + "/mtoolsrc", work + "/tools.img", folders);
    // The short names of a folder in its order (mtools stores a character past the first 65,536 wrongly in the
    // long name, so the long names are not compared).
    const auto shortNames = [](const std::map<std::string, std::vector<ListedName>>& names, const std::string& folder) {
        std::string text;
        auto it = names.find(folder);
        if (it != names.end())
            for (const ListedName& name : it->second) text += name.shortName + " ";
        return text;
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_FALSE(shortNames(tools, folders[i]).empty()) << cases[i].what;
        EXPECT_EQ(shortNames(tools, folders[i]), shortNames(built, folders[i])) << cases[i].what;
    }
    RunHostCommand("rm -rf " + ShellQuote(work));
}

TEST(FatImageBuild, RefusesAFolderLargerThanTheVolume)
{
    std::string work = HostDeviceHome() + "/fatbuild-full";
    Host("rm -rf " + ShellQuote(work) + " && mkdir -p " + ShellQuote(work + "/source") +
         " && head -c 3000000 /dev/zero > " + ShellQuote(work + "/source/big.bin") + " && mkfs.fat -C -F 12 " +
         ShellQuote(work + "/model.img") + " 1024 >/dev/null");
    EXPECT_FALSE(BuildFatImage(WinePath(work + "/source"), WinePath(work + "/model.img"), WinePath(work + "/out.img")));
    EXPECT_EQ((DWORD)ERROR_DISK_FULL, GetLastError());
    RunHostCommand("rm -rf " + ShellQuote(work));
}

// The image builder (and so the card's room count) and the volume device read a card's boot sector alike: a
// volume one of them refuses, the other refuses too, and a damaged field refused is one fsck.fat refuses; one
// they take has the same clusters for both, and the volume device counts its free ones as fsck.fat does.
TEST(FatImageBuild, BuilderAndVolumeDeviceMountTheSameVolumes)
{
    const struct {
        const char* what;
        const char* options;  // of mkfs.fat
        const char* kib;
        DWORD patchAt, patchSize, patchValue;  // a boot-sector field written over (patchAt 0: none)
        bool pastClusters;  // patchValue counts on from the volume's last cluster as fsck.fat counts them
        bool mounted;
    } cases[] = {
        {"FAT12", "-F 12 -n GEOM", "2048", 0, 0, 0, false, true},
        {"FAT12 whose FAT holds its 1,022 clusters to the last byte", "-F 12 -s 4", "2064", 0, 0, 0, false, true},
        {"FAT16", "-F 16 -n GEOM", "16384", 0, 0, 0, false, true},
        {"FAT32", "-F 32 -n GEOM", "65536", 0, 0, 0, false, true},
        {"FAT32 layout with a FAT16 cluster count", "-F 32 -s 8", "65536", 0, 0, 0, false, false},
        {"no reserved sector: the FAT over the boot sector", "-F 12", "2048", 14, 2, 0, false, false},
        {"a FAT too small for the clusters", "-F 16", "16384", 22, 2, 8, false, false},
        {"FAT12 with no root entries", "-F 12", "2048", 17, 2, 0, false, false},
        {"FAT16 with no root entries", "-F 16", "16384", 17, 2, 0, false, false},
        {"FAT32 with root entries", "-F 32", "65536", 17, 2, 512, false, false},
        {"FAT32 root at cluster 0", "-F 32", "65536", 44, 4, 0, false, false},
        {"FAT32 root at cluster 1", "-F 32", "65536", 44, 4, 1, false, false},
        {"FAT32 root one past the last cluster", "-F 32", "65536", 44, 4, 2, true, false},
        {"FAT16 with three FATs", "-F 16", "16384", 16, 1, 3, false, false},
        {"FAT32 with three FATs", "-F 32", "65536", 16, 1, 3, false, false},
    };
    const std::string image = HostDeviceHome() + "/geometry.img";
    const auto checkerCounts = [&](unsigned* used, unsigned* clusters) {
        std::string report;
        const int status = RunHostCommand("fsck.fat -n " + ShellQuote(image) + " 2>&1", &report);
        const size_t comma = report.rfind(", ");
        *used = *clusters = 0;
        sscanf(report.c_str() + (comma == std::string::npos ? 0 : comma + 2), "%u/%u", used, clusters);
        return std::make_pair(status, report);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Host("rm -f " + ShellQuote(image) + " && mkfs.fat -C " + c.options + " " + ShellQuote(image) + " " + c.kib +
             " >/dev/null 2>&1");
        unsigned used = 0, clusters = 0;
        checkerCounts(&used, &clusters);
        if (c.patchAt)
            Host("python3 -c 'import sys; f = open(sys.argv[1], \"r+b\"); f.seek(int(sys.argv[2]));"
                 " f.write(int(sys.argv[4]).to_bytes(int(sys.argv[3]), \"little\"))' " +
                 ShellQuote(image) + " " + std::to_string(c.patchAt) + " " + std::to_string(c.patchSize) + " " +
                 std::to_string(c.patchValue + (c.pastClusters ? clusters : 0)));
        ImageVolume volume;
        const BOOL built = ReadImageVolume(WinePath(image), &volume);
        HANDLE h = CreateFileW(WinePath(image).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, h);
        CE_FREE_SPACE space = {};
        DWORD returned = 0;
        const BOOL answered = VolumeDeviceRequest(h, IOCTL_DISK_GET_FREE_SPACE, &space, sizeof space, &returned);
        const DWORD error = GetLastError();
        CloseHandle(h);
        EXPECT_EQ(c.mounted, !!built);
        EXPECT_EQ(c.mounted, !!answered);
        const auto checked = checkerCounts(&used, &clusters);
        if (!c.mounted) {
            EXPECT_EQ((DWORD)ERROR_UNRECOGNIZED_VOLUME, error);
            if (c.patchAt) {
                std::string listing;
                const int listed = RunHostCommand("mdir -i " + ShellQuote(image) + " ::/ 2>&1", &listing);
                EXPECT_TRUE(checked.first != 0 || listed != 0) << "fsck.fat and mtools take it:\n" << checked.second;
            }
            continue;
        }
        ASSERT_EQ(0, checked.first) << checked.second;
        EXPECT_EQ(clusters, volume.clusters);
        EXPECT_EQ(clusters, space.usableClusters);
        EXPECT_EQ(clusters - used, space.freeClusters) << checked.second;
        EXPECT_EQ(volume.clusterBytes, space.sectorsPerCluster * space.bytesPerSector);
    }
    RunHostCommand("rm -f " + ShellQuote(image));
}

// The device's own card: what programs write to the folder is what the raw device shows.
TEST(CardImageSync, ImageFollowsTheFolder)
{
    const std::wstring file = L"\\Storage Card\\sync check.bin";
    std::string image = HostDeviceHome() + "/card1.img";
    HANDLE h = CeCreateFile(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    std::string bytes(100000, 'q');
    DWORD put = 0;
    ASSERT_TRUE(CeWriteFile(h, bytes.data(), (DWORD)bytes.size(), &put, nullptr));
    CeCloseHandle(h);

    HANDLE raw = CeCreateFile(L"DSK1:", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, raw);
    CeCloseHandle(raw);
    Host("fsck.fat -n " + ShellQuote(image) + " && MTOOLS_SKIP_CHECK=1 mcopy -n -i " + ShellQuote(image) +
         " '::/sync check.bin' /tmp/fv-sync-check.bin && cmp /tmp/fv-sync-check.bin " +
         ShellQuote(HostDeviceRoot() + "/Storage Card/sync check.bin") + " && rm /tmp/fv-sync-check.bin");

    // Free space follows a delete.
    ULARGE_INTEGER withFile, total, freeBytes, without;
    ASSERT_TRUE(CeGetDiskFreeSpaceEx(L"\\Storage Card", &withFile, &total, &freeBytes));
    ASSERT_TRUE(DeleteFileW(file.c_str()));
    ASSERT_TRUE(CeGetDiskFreeSpaceEx(L"\\Storage Card", &without, &total, &freeBytes));
    EXPECT_GE(without.QuadPart - withFile.QuadPart, bytes.size());
    std::string listing;
    RunHostCommand("MTOOLS_SKIP_CHECK=1 mdir -b -i " + ShellQuote(image) + " ::/", &listing);
    EXPECT_EQ(std::string::npos, listing.find("sync check")) << listing;
}

// Inside a batch the image is brought up to date at the first open only; the next open after the batch sees
// the folder again.
TEST(CardImageSync, ABatchSynchronisesEachImageOnce)
{
    std::string image = HostDeviceHome() + "/card1.img";
    auto write = [](const wchar_t* path) {
        HANDLE h = CeCreateFile(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, h);
        DWORD put = 0;
        CeWriteFile(h, "batch", 5, &put, nullptr);
        CeCloseHandle(h);
    };
    auto openRaw = [] {
        HANDLE raw = CeCreateFile(L"DSK1:", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, raw);
        CeCloseHandle(raw);
    };
    auto imageHolds = [&](const char* name) {
        std::string listing;
        RunHostCommand("MTOOLS_SKIP_CHECK=1 mdir -b -i " + ShellQuote(image) + " ::/", &listing);
        return listing.find(name) != std::string::npos;
    };
    DeleteFileW(L"\\Storage Card\\batch two.txt");
    write(L"\\Storage Card\\batch one.txt");
    {
        CeCardSyncBatch batch;
        openRaw();
        EXPECT_TRUE(imageHolds("batch one.txt"));
        write(L"\\Storage Card\\batch two.txt");
        {
            CeCardSyncBatch nested;
            openRaw();
        }
        openRaw();
        ULARGE_INTEGER freeBytes;
        EXPECT_TRUE(CeGetDiskFreeSpaceEx(L"\\Storage Card", &freeBytes, nullptr, nullptr));
        EXPECT_FALSE(imageHolds("batch two.txt")) << "the image was written again inside the batch";
    }
    openRaw();
    EXPECT_TRUE(imageHolds("batch two.txt"));
    DeleteFileW(L"\\Storage Card\\batch one.txt");
    DeleteFileW(L"\\Storage Card\\batch two.txt");
}

// A small card of its own fills up: writes stop at its last cluster with ERROR_DISK_FULL, however the path
// into the card is spelled.
TEST(CardImageSync, FullCardRefusesTheWrite)
{
    std::string image = HostDeviceHome() + "/tiny.img";
    Host("rm -f " + ShellQuote(image) + " && mkfs.fat -C -F 12 -n TINY " + ShellQuote(image) + " 512 >/dev/null");
    ASSERT_TRUE(testing_support::AttachCard(L"Tiny Card", L"DSK7:", L"tiny.img"));
    device::ReloadDeviceConfig();
    DWORD clusterBytes = 0;
    ULONGLONG freeClusters = 0;
    ASSERT_TRUE(CeGetCardSpace(L"\\Tiny Card\\x", &clusterBytes, &freeClusters));
    ULONGLONG capacity = freeClusters * clusterBytes;
    wchar_t shortName[MAX_PATH] = {};
    ASSERT_GT(GetShortPathNameW(L"\\Tiny Card", shortName, MAX_PATH), 0u);
    ASSERT_NE(nullptr, wcschr(shortName, L'~')) << "the card folder has a short name of its own";

    const std::wstring spellings[] = {L"\\Tiny Card\\big.bin", std::wstring(shortName) + L"\\big.bin",
                                      L"\\Temp\\..\\Tiny Card\\big.bin", L"\\.\\tiny card\\big.bin"};
    for (const std::wstring& path : spellings) {
        SCOPED_TRACE(testing::Message() << "written as " << std::string(path.begin(), path.end()));
        HANDLE h = CeCreateFile(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, h);
        std::string chunk(64 * 1024, 'z');
        ULONGLONG total = 0;
        DWORD put = 0, error = 0;
        while (total < 2 * capacity) {
            if (!CeWriteFile(h, chunk.data(), (DWORD)chunk.size(), &put, nullptr)) {
                error = GetLastError();
                total += put;
                break;
            }
            total += put;
        }
        CeCloseHandle(h);
        EXPECT_EQ((DWORD)ERROR_DISK_FULL, error);
        EXPECT_EQ(capacity, total);
        ULARGE_INTEGER avail, size, freeBytes;
        ASSERT_TRUE(CeGetDiskFreeSpaceEx(L"\\Tiny Card", &avail, &size, &freeBytes));
        EXPECT_EQ(0u, avail.QuadPart);
        Host("fsck.fat -n " + ShellQuote(image));
        DeleteFileW(L"\\Tiny Card\\big.bin");
    }

    EXPECT_TRUE(testing_support::DetachCard(L"Tiny Card"));
    device::ReloadDeviceConfig();
    RunHostCommand("rm -f " + ShellQuote(image) + " " + ShellQuote(image + ".sync"));
}

// A card of its own made by mkfs.fat, attached to the device for one test. Each test names its card, so the
// room counted for one card is never taken for another.
class TestCard {
public:
    TestCard(const wchar_t* name, const wchar_t* rawDevice, const std::string& mkfsOptions, const char* kib)
        : m_name(name), raw(rawDevice), folder(std::wstring(L"\\") + name),
          hostFolder(HostDeviceRoot() + "/" + std::string(m_name.begin(), m_name.end())),
          image(HostDeviceHome() + "/" + ImageName(name))
    {
        Host("rm -f " + ShellQuote(image) + " " + ShellQuote(image + ".sync") + " && mkfs.fat -C " + mkfsOptions +
             " " + ShellQuote(image) + " " + kib + " >/dev/null");
        attached = testing_support::AttachCard(m_name, raw, Wide(ImageName(name)));
        device::ReloadDeviceConfig();
    }
    ~TestCard()
    {
        testing_support::DetachCard(m_name);
        device::ReloadDeviceConfig();
        RunHostCommand("rm -f " + ShellQuote(image) + " " + ShellQuote(image + ".sync"));
    }
    std::wstring Path(const wchar_t* name) const { return folder + L"\\" + name; }
    // 0 when the raw device opens, else the error of its open.
    DWORD RawOpenError() const
    {
        HANDLE h = CeCreateFile(raw.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        if (h == INVALID_HANDLE_VALUE) return GetLastError();
        CeCloseHandle(h);
        return 0;
    }
    // The image opened through the raw device, then read back by fsck.fat and mtools: the same files and bytes.
    void ExpectImageEqualsFolder() const
    {
        ASSERT_EQ(0u, RawOpenError());
        const std::string out = image + ".out";
        Host("fsck.fat -n " + ShellQuote(image) + " >/dev/null && rm -rf " + ShellQuote(out) + " && mkdir " +
             ShellQuote(out) + " && MTOOLS_SKIP_CHECK=1 mcopy -s -n -Q -i " + ShellQuote(image) + " ::/ " +
             ShellQuote(out) + " 2>/dev/null; diff -r " + ShellQuote(hostFolder) + " " + ShellQuote(out + "/") +
             " && rm -rf " + ShellQuote(out));
    }
    ULONGLONG FreeClusters(DWORD* clusterBytes = nullptr) const
    {
        CeCardRoom room;
        EXPECT_TRUE(CeGetCardRoom(Path(L"x").c_str(), &room));
        if (clusterBytes) *clusterBytes = room.clusterBytes;
        return room.freeClusters;
    }

private:
    static std::string ImageName(const wchar_t* name)
    {
        std::string text;
        for (const wchar_t* p = name; *p; ++p)
            if (*p != L' ') text += (char)*p;
        return text + ".img";
    }
    std::wstring m_name;

public:
    std::wstring raw, folder;
    std::string hostFolder, image;
    bool attached = false;
};

// Writes bytes to an open device file in calls of chunkBytes; the error of the first failing call, 0 when all
// went.
DWORD WriteChunks(HANDLE h, ULONGLONG bytes, ULONGLONG* written = nullptr, DWORD chunkBytes = 64 * 1024)
{
    std::string chunk(chunkBytes, 'c');
    DWORD error = 0, put = 0;
    ULONGLONG total = 0;
    while (total < bytes && !error) {
        if (!CeWriteFile(h, chunk.data(), (DWORD)std::min<ULONGLONG>(chunk.size(), bytes - total), &put, nullptr))
            error = GetLastError();
        total += put;
    }
    if (written) *written = total;
    return error;
}

// Writes bytes to a new file on the device in calls of chunkBytes, as WriteChunks.
DWORD WriteNewFile(const std::wstring& path, ULONGLONG bytes, ULONGLONG* written = nullptr,
                   DWORD chunkBytes = 64 * 1024)
{
    HANDLE h = CeCreateFile(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return GetLastError();
    const DWORD error = WriteChunks(h, bytes, written, chunkBytes);
    CeCloseHandle(h);
    return error;
}

// A FAT12/16 root keeps an entry for the volume's label only when the volume has one, and a name takes the
// entries the image gives it: as many names fit as the image then holds.
TEST(CardRoom, RootHoldsItsEntriesLessTheLabelsOnly)
{
    struct Case {
        const char* what;
        const char* options;
        const wchar_t* format;  // of the names made, numbered from 0
        DWORD fit;
    } cases[] = {{"no label", "-F 12 -r 32", L"F%02u.TXT", 32},
                 {"a label", "-F 12 -r 32 -n LABELLED", L"F%02u.TXT", 31},
                 {"upper-case 8.3 names with an apostrophe, a long name each", "-F 12 -r 32", L"F'%02u.TXT", 16}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::wstring name = std::wstring(L"Root Card ") + (wchar_t)(L'A' + n);
        TestCard card(name.c_str(), (std::wstring(L"DSK") + (wchar_t)(L'2' + n++) + L":").c_str(), c.options, "512");
        ASSERT_TRUE(card.attached);
        DWORD made = 0;
        for (; made < 40; ++made) {
            wchar_t file[16];
            swprintf(file, 16, c.format, (unsigned)made);
            HANDLE h = CeCreateFile(card.Path(file).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
            if (h == INVALID_HANDLE_VALUE) {
                EXPECT_EQ((DWORD)ERROR_DISK_FULL, GetLastError());
                break;
            }
            CeCloseHandle(h);
        }
        EXPECT_EQ(c.fit, made);
        card.ExpectImageEqualsFolder();
    }
}

// A move onto the card brings its data: what does not fit is refused and stays where it was; what fits goes,
// and the image holds it.
TEST(CardRoom, AMoveOntoTheCardCountsItsData)
{
    TestCard card(L"Move Card", L"DSK3:", "-F 12", "512");
    ASSERT_TRUE(card.attached);
    DWORD clusterBytes = 0;
    const ULONGLONG room = card.FreeClusters(&clusterBytes) * clusterBytes;
    ASSERT_EQ(0u, WriteNewFile(L"\\Temp\\too big.bin", room + 1));
    ASSERT_EQ(0u, WriteNewFile(L"\\Temp\\fits.bin", room / 2));
    EXPECT_FALSE(CeMoveFile(L"\\Temp\\too big.bin", card.Path(L"too big.bin").c_str()));
    EXPECT_EQ((DWORD)ERROR_DISK_FULL, GetLastError());
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(L"\\Temp\\too big.bin"));
    EXPECT_TRUE(CeMoveFile(L"\\Temp\\fits.bin", card.Path(L"fits.bin").c_str())) << GetLastError();
    card.ExpectImageEqualsFolder();
    // A second half does not fit beside the first, though its name would.
    ASSERT_EQ(0u, WriteNewFile(L"\\Temp\\fits.bin", room / 2 + clusterBytes));
    EXPECT_FALSE(CeMoveFile(L"\\Temp\\fits.bin", card.Path(L"second.bin").c_str()));
    // Replacing the first with it frees the first's clusters.
    EXPECT_TRUE(CeMoveFile(L"\\Temp\\fits.bin", card.Path(L"fits.bin").c_str(), MOVEFILE_REPLACE_EXISTING))
        << GetLastError();
    card.ExpectImageEqualsFolder();
    DeleteFileW(L"\\Temp\\too big.bin");
}

// Runs step on a thread of its own and waits a generous while for it: a walk that goes round ends the test
// program with a failure instead of holding the run up. The step's result (an error, 0 for none).
DWORD EndsInAMinute(const char* what, std::function<DWORD()> step)
{
    struct Outcome {
        std::atomic<bool> done{false};
        DWORD error = 0;
    };
    auto outcome = std::make_shared<Outcome>();
    std::thread([outcome, step] {
        outcome->error = step();
        outcome->done = true;
    }).detach();
    if (!testing_support::WaitUntil([&outcome] { return outcome->done.load(); }, 60000)) {
        fprintf(stderr, "%s: did not end within a minute\n", what);
        fflush(stderr);
        TerminateProcess(GetCurrentProcess(), 3);
    }
    return outcome->error;
}

// The lines of a host command's output, sorted.
std::vector<std::string> SortedLines(const std::string& command)
{
    std::string output;
    EXPECT_EQ(0, RunHostCommand(command, &output)) << command << "\n" << output;
    std::vector<std::string> lines;
    for (size_t at = 0; at < output.size();) {
        const size_t end = std::min(output.find('\n', at), output.size());
        if (end > at) lines.push_back(output.substr(at, end - at));
        at = end + 1;
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

// The card's image, opened within a minute, passes the checker and holds the folder "tree" as `image` says
// (folders ending in "/", and files; a link back up an empty folder) with the bytes of each file, and the room
// count, made within a minute, is the image's free space.
void ExpectImageOfLinkedTree(const TestCard& card, const std::string& what, const char* image)
{
    EXPECT_EQ(0u, EndsInAMinute(what.c_str(), [&card] { return card.RawOpenError(); }));
    Host("fsck.fat -n " + ShellQuote(card.image) + " >/dev/null");
    std::vector<std::string> expected = {"tree/"};
    for (std::string name : SortedLines("printf '%s\\n' " + std::string(image))) expected.push_back("tree/" + name);
    std::sort(expected.begin(), expected.end());
    const std::string out = card.image + ".out";
    EXPECT_EQ(expected, SortedLines("rm -rf " + ShellQuote(out) + " && mkdir " + ShellQuote(out) +
                                    " && MTOOLS_SKIP_CHECK=1 mcopy -s -n -Q -i " + ShellQuote(card.image) +
                                    " ::/tree " + ShellQuote(out) + " && cd " + ShellQuote(out) +
                                    " && find tree \\( -type d -printf '%p/\\n' \\) -o -printf '%p\\n'"));
    // Each file holds the bytes of what its host path leads to.
    Host("cd " + ShellQuote(out) + " && find tree -type f | while IFS= read -r f; do cmp -- \"$f\" " +
         ShellQuote(card.hostFolder) + "/\"$f\" || exit 1; done && rm -rf " + ShellQuote(out));
    DWORD clusterBytes = 0;
    const ULONGLONG counted =
        EndsInAMinute(what.c_str(), [&card, &clusterBytes] { return (DWORD)card.FreeClusters(&clusterBytes); });
    EXPECT_EQ(SortedLines("MTOOLS_SKIP_CHECK=1 mdir -i " + ShellQuote(card.image) +
                          " ::/ | sed -n 's/ bytes free//p' | tr -d ' '"),
              std::vector<std::string>{std::to_string(counted * clusterBytes)});
}

// A folder link that leads back to a folder the walk is inside (its own, one above it, the card's or the
// device's root or a host folder above it, by any spelling; two in one folder), or that lies in a folder a
// link leads to, is held as an empty folder and not entered, by the image, the room count and the size check
// of a move alike: an open of the raw device, a write to the card and a move of such a tree onto the card
// end, the image passes the checker and holds the tree's names and bytes (a link that leads elsewhere
// followed), and the room count is the image's free space. Each step runs on a thread of its own, so a walk
// that goes round fails instead of hanging.
TEST(CardRoom, AFolderLinkBackUpIsAnEmptyFolderToEveryWalk)
{
    struct Case {
        const char* what;
        const char* tree;   // shell commands that make the tree in its folder ($ROOT, $CARD: the device's, the card's)
        const char* image;  // what the image holds of the tree: folders ending in "/", and files
    } cases[] = {
        {"a link to its own folder", "mkdir a && echo x > a/f.txt && ln -s . a/self", "a/ a/f.txt a/self/"},
        {"a link to the folder above", "mkdir a && ln -s .. a/loop", "a/ a/loop/"},
        {"two links in one folder that lead back", "mkdir -p a/b && echo x > a/b/f.txt && ln -s .. a/b/up && ln -s ../.. a/b/top",
         "a/ a/b/ a/b/f.txt a/b/top/ a/b/up/"},
        {"a link by its full path to the device's root, which holds the card", "mkdir a && ln -s \"$ROOT\" a/root",
         "a/ a/root/"},
        {"a link that leads elsewhere is followed, one back up inside it is not",
         "mkdir a other && echo y > other/g.txt && ln -s ../other a/side && ln -s .. other/up",
         "a/ a/side/ a/side/g.txt a/side/up/ other/ other/g.txt other/up/"},
        {"two folders whose links lead to each other: each is entered once on a way", "mkdir a b && echo x > a/f.txt && ln -s ../b a/tob && ln -s ../a b/toa",
         "a/ a/f.txt a/tob/ a/tob/toa/ b/ b/toa/ b/toa/f.txt b/toa/tob/"},
        {"a link that leads nowhere is not imaged", "mkdir a && ln -s ../nowhere a/gone", "a/"},
        {"a link to a file is the file", "mkdir a && echo hello > f.txt && ln -s ../f.txt a/lf.txt", "a/ a/lf.txt f.txt"},
        {"a link to a link to the folder above", "mkdir a && ln -s .. a/l1 && ln -s l1 a/l2", "a/ a/l1/ a/l2/"},
        {"a link to a host folder above the device's root", "mkdir a && ln -s \"$ROOT/..\" a/above", "a/ a/above/"},
        {"a link to the host's root", "mkdir a && ln -s / a/top", "a/ a/top/"},
        {"a link by its full path to the card's folder", "mkdir a && ln -s \"$CARD\" a/card", "a/ a/card/"},
        {"six folders each with a link to every other: a link in a folder a link leads to is not entered",
         "for i in 1 2 3 4 5 6; do mkdir d$i; for j in 1 2 3 4 5 6; do [ $i = $j ] || ln -s ../d$j d$i/l$j; done; done",
         "$(for i in 1 2 3 4 5 6; do echo d$i/; for j in 1 2 3 4 5 6; do [ $i = $j ] && continue; echo d$i/l$j/;"
         " for k in 1 2 3 4 5 6; do [ $j = $k ] || echo d$i/l$j/l$k/; done; done; done)"},
    };
    enum Step { kOpen, kWrite, kMove };
    const struct {
        Step step;
        const wchar_t* card;
    } steps[] = {{kOpen, L"Loop Open Card"}, {kWrite, L"Loop Write Card"}, {kMove, L"Loop Move Card"}};
    const std::string temp = HostDeviceRoot() + "/Temp/looping tree";
    for (const auto& s : steps) {
        TestCard card(s.card, L"DSK3:", "-F 12", "1024");
        ASSERT_TRUE(card.attached);
        const std::wstring tree = card.Path(L"tree");
        for (const Case& c : cases) {
            const std::string what = std::string(c.what) + (s.step == kOpen ? ", open" : s.step == kWrite ? ", write" : ", move");
            SCOPED_TRACE(what);
            const std::string made = s.step == kMove ? temp : card.hostFolder + "/tree";
            Host("rm -rf " + ShellQuote(made) + " && mkdir " + ShellQuote(made) + " && cd " + ShellQuote(made) +
                 " && ROOT=" + ShellQuote(HostDeviceRoot()) + " && CARD=" + ShellQuote(card.hostFolder) + " && " + c.tree);
            DWORD error = 0;
            if (s.step == kWrite)
                error = EndsInAMinute(what.c_str(), [&card] { return WriteNewFile(card.Path(L"written.bin"), 3000); });
            if (s.step == kMove)
                error = EndsInAMinute(what.c_str(), [&tree] {
                    return CeMoveFile(L"\\Temp\\looping tree", tree.c_str()) ? 0 : GetLastError();
                });
            EXPECT_EQ(0u, error);
            ExpectImageOfLinkedTree(card, what, c.image);
            Host("rm -rf " + ShellQuote(card.hostFolder + "/tree") + " " + ShellQuote(temp));
        }
    }
}

// A folder changed from outside the device calls past the card's room: the card's devices refuse to open and
// its free space is not answered, instead of serving the image of before; once the folder fits again, the
// image agrees with it.
TEST(CardImageSync, AnImageThatCannotAgreeIsNotServed)
{
    TestCard card(L"Stale Card", L"DSK4:", "-F 12 -n STALE", "512");
    ASSERT_TRUE(card.attached);
    ASSERT_EQ(0u, WriteNewFile(card.Path(L"kept.txt"), 3000));
    card.ExpectImageEqualsFolder();
    Host("head -c 700000 /dev/zero > " + ShellQuote(card.hostFolder + "/from outside.bin"));
    EXPECT_EQ(ERROR_CARD_IMAGE_OUT_OF_DATE, card.RawOpenError());
    ULARGE_INTEGER available;
    EXPECT_FALSE(CeGetDiskFreeSpaceEx(card.folder.c_str(), &available, nullptr, nullptr));
    EXPECT_EQ(ERROR_CARD_IMAGE_OUT_OF_DATE, GetLastError());
    EXPECT_EQ(ERROR_CARD_IMAGE_OUT_OF_DATE, card.RawOpenError()) << "asked again, the image is still not served";
    Host("rm " + ShellQuote(card.hostFolder + "/from outside.bin"));
    card.ExpectImageEqualsFolder();
}

// Two names another program wrote into one card folder that differ in letter case alone are one name on the
// volume: the image is out of date until one of them goes.
// A name keeps the short name it took when it came: of names of one basis, the first made keeps it and a later
// one takes the next free "~n", whatever their order in the folder, as mtools gives them copied in the order
// they were made.
TEST(CardImageSync, ShortNamesFollowTheOrderNamesWereMadeIn)
{
    TestCard card(L"Order Card", L"DSK5:", "-F 12", "512");
    ASSERT_TRUE(card.attached);
    const char* const made[] = {"本日語.txt", "日本語.txt", "long name 2.txt", "long name 1.txt"};
    const std::string work = HostDeviceHome() + "/names-in-order";
    std::string copies = "rm -rf " + ShellQuote(work) + " && mkdir " + ShellQuote(work) + " && cd " + ShellQuote(work) +
                         " && echo default_codepage=" + std::to_string(GetOEMCP()) +
                         " > mtoolsrc && mkfs.fat -C -F 12 tools.img 512 >/dev/null && echo x > x"
                         " && export MTOOLSRC=$PWD/mtoolsrc MTOOLS_SKIP_CHECK=1 LC_ALL=C.UTF-8";
    for (const char* name : made) {
        EXPECT_EQ(0u, WriteNewFile(card.Path(FromUtf8(name).c_str()), 1)) << name;
        // The image takes each name as it comes.
        EXPECT_EQ(0u, card.RawOpenError()) << name;
        copies += std::string(" && mcopy -i tools.img x ") + ShellQuote(std::string("::/") + name);
    }
    Host(copies);
    card.ExpectImageEqualsFolder();
    const auto byLongName = [](const std::vector<ListedName>& names) {
        std::map<std::string, std::string> shortNames;
        for (const ListedName& name : names) shortNames[name.longName] = name.shortName;
        return shortNames;
    };
    const auto tools = byLongName(ImageNames(work + "/mtoolsrc", work + "/tools.img", {""})[""]);
    EXPECT_EQ(std::size(made), tools.size());
    EXPECT_EQ(tools, byLongName(ImageNames(work + "/mtoolsrc", card.image, {""})[""]));
    RunHostCommand("rm -rf " + ShellQuote(work));
}

TEST(CardImageSync, NamesDifferingInCaseAloneAreNotImaged)
{
    TestCard card(L"Case Card", L"DSK4:", "-F 12", "512");
    ASSERT_TRUE(card.attached);
    const char* pairs[][2] = {{"readme.txt", "README.TXT"}, {"\xc3\xa4rger.txt", "\xc3\x84RGER.txt"}};
    for (const auto& pair : pairs) {
        SCOPED_TRACE(pair[1]);
        Host("mkdir -p " + ShellQuote(card.hostFolder) + " && cd " + ShellQuote(card.hostFolder) + " && echo one > " +
             ShellQuote(pair[0]) + " && echo two > " + ShellQuote(pair[1]));
        EXPECT_EQ(ERROR_CARD_IMAGE_OUT_OF_DATE, card.RawOpenError());
        Host("rm " + ShellQuote(card.hostFolder + "/" + pair[1]));
        card.ExpectImageEqualsFolder();
    }
}

// Files and folders named as the host's devices are ("nul.txt", "CON", "aux"), made by another program or on
// the device: on the device they are names like any other, and the image holds them and their bytes.
TEST(CardImageSync, NamesOfHostDevicesAreImagedWithTheirBytes)
{
    TestCard card(L"Device Name Card", L"DSK6:", "-F 12", "512");
    ASSERT_TRUE(card.attached);
    const struct {
        const char* name;
        bool folder;
    } cases[] = {{"nul.txt", false}, {"CON", false}, {"aux.txt", false}, {"prn", false}, {"com4", false},
                 {"lpt1.doc", false}, {"NUL", false}, {"con", true}, {"AUX", true}, {"nul.d", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = ShellQuote(card.hostFolder + "/" + c.name);
        const std::string make = c.folder ? "mkdir " + path + " && echo inside > " + path + "/in.txt"
                                          : "echo made outside > " + path;
        Host("mkdir -p " + ShellQuote(card.hostFolder) + " && " + make);
        card.ExpectImageEqualsFolder();
        Host("rm -r " + path);
    }
    ASSERT_EQ(0u, WriteNewFile(card.Path(L"aux.txt"), 3000)) << "made on the device";
    card.ExpectImageEqualsFolder();
}

// An image another program damaged, deleted or emptied still bounds the card by its size: the size it had when
// last read (the count of a moment ago has expired), else the image file's size; a card whose image is gone
// and was never read takes no write and says its size is unknown.
TEST(CardRoom, ADamagedImageKeepsTheCardsSize)
{
    struct Case {
        const char* what;
        const char* damage;
        bool readBefore;
        DWORD error;
    } cases[] = {{"boot sector zeroed", "dd if=/dev/zero bs=512 count=1 conv=notrunc of=", false, ERROR_DISK_FULL},
                 {"image cut short", "truncate -s 1200000 ", false, ERROR_DISK_FULL},
                 {"image deleted", "rm ", true, ERROR_DISK_FULL},
                 {"image emptied", "truncate -s 0 ", true, ERROR_DISK_FULL},
                 {"image deleted before it was read", "rm ", false, ERROR_CARD_SIZE_UNKNOWN}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::wstring name = std::wstring(L"Damaged Card ") + (wchar_t)(L'A' + n);
        TestCard card(name.c_str(), (std::wstring(L"DSK") + (wchar_t)(L'5' + n++) + L":").c_str(), "-F 12", "2200");
        ASSERT_TRUE(card.attached);
        if (c.readBefore) {
            ASSERT_EQ(0u, WriteNewFile(card.Path(L"small.txt"), 3000));
            Sleep(2100);
        }
        Host(std::string(c.damage) + ShellQuote(card.image) + " 2>/dev/null");
        ULONGLONG written = 0;
        EXPECT_EQ(c.error, WriteNewFile(card.Path(L"big.bin"), 3000000, &written));
        EXPECT_LT(written, c.error == ERROR_CARD_SIZE_UNKNOWN ? 1u : 2200u * 1024);
        EXPECT_GE(written, c.readBefore ? 2100u * 1024 : 0u) << "the card keeps the size it had";
        if (c.error == ERROR_CARD_SIZE_UNKNOWN) {
            EXPECT_FALSE(CeCreateDirectory(card.Path(L"new folder").c_str()));
            EXPECT_EQ(ERROR_CARD_SIZE_UNKNOWN, GetLastError()) << "a new folder is refused alike, not as a full disk";
        }
    }
}

// How another program writes into the card's folder in CardRoom.WritesFromOutsideAMomentAgoAreCounted.
enum class Outside {
    Before,      // a host command, before the device's second file
    WhileFreed,  // the same, while as much again is freed elsewhere on the same host disk
    Within,      // in this process past the device calls, after the second file's first write, ending once the
                 // watch took the report, before the second file's next write
};

// Appends bytes to a file of the card's folder without the device calls.
void AppendOutside(const std::wstring& path, ULONGLONG bytes)
{
    HANDLE h = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    const std::string zeros((size_t)bytes, '\0');
    DWORD put = 0;
    EXPECT_TRUE(WriteFile(h, zeros.data(), (DWORD)zeros.size(), &put, nullptr));
    CloseHandle(h);
}

// Another program's writes a moment ago are seen before the card's room is spent past them, whatever else
// happens on the host disk meanwhile: the device's own writes, in many calls or in one, stop where the card is
// full, and the image still agrees with the folder. Shares in hundredths of the card's room: the device's first
// file, then what another program adds to it, then the device's second file.
TEST(CardRoom, WritesFromOutsideAMomentAgoAreCounted)
{
    struct Case {
        const char* what;
        ULONGLONG first, outside, second;
        DWORD chunkBytes;     // 0: the second file in one call
        Outside how;
        const char* folder;   // of the first file, made on the host before the count; "" for the card's own
        const wchar_t* card;  // a card of its own: no count of another case is taken for it
        const wchar_t* raw;
    } cases[] = {
        {"half from outside, then half in calls of 64 KB", 25, 50, 50, 64 * 1024, Outside::Before, "", L"Shared Card",
         L"DSK4:"},
        {"half from outside, then half in one call", 25, 50, 50, 0, Outside::Before, "", L"Shared Card B", L"DSK5:"},
        {"nearly all from outside, then a fifth", 5, 90, 20, 64 * 1024, Outside::Before, "", L"Shared Card C",
         L"DSK6:"},
        {"nearly all from outside, then a fifth in one call", 5, 90, 20, 0, Outside::Before, "", L"Shared Card D",
         L"DSK8:"},
        {"nearly all from outside while more is freed elsewhere, then a fifth in one call", 5, 90, 20, 0,
         Outside::WhileFreed, "", L"Shared Card E", L"DSK9:"},
        {"nearly all from outside just after the first of calls of 16 KB", 5, 90, 20, 16 * 1024, Outside::Within, "",
         L"Shared Card F", L"DSK2:"},
        {"nearly all from outside into a sub-folder there before the count, then a fifth in one call", 5, 90, 20, 0,
         Outside::Before, "Docs", L"Shared Card G", L"DSK3:"},
    };
    const std::string elsewhere = HostDeviceHome() + "/freed elsewhere.bin";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestCard card(c.card, c.raw, "-F 12", "512");
        ASSERT_TRUE(card.attached);
        DWORD clusterBytes = 0;
        const ULONGLONG room = card.FreeClusters(&clusterBytes) * clusterBytes;
        const ULONGLONG first = room * c.first / 100, outside = room * c.outside / 100, second = room * c.second / 100;
        const std::string firstName = *c.folder ? std::string(c.folder) + "/first.bin" : "first.bin";
        std::wstring firstPath = card.Path(Wide(firstName).c_str());
        std::replace(firstPath.begin(), firstPath.end(), L'/', L'\\');
        if (*c.folder) Host("mkdir -p " + ShellQuote(card.hostFolder + "/" + c.folder));
        // What is freed elsewhere takes its room on the host disk before the card's room is counted.
        if (c.how == Outside::WhileFreed)
            Host("head -c " + std::to_string(4 * outside) + " /dev/zero > " + ShellQuote(elsewhere));
        ASSERT_EQ(0u, WriteNewFile(firstPath, first));
        const std::string append =
            "head -c " + std::to_string(outside) + " /dev/zero >> " + ShellQuote(card.hostFolder + "/" + firstName);
        if (c.how == Outside::Before) Host(append);
        if (c.how == Outside::WhileFreed) Host(append + " & rm " + ShellQuote(elsewhere) + "; wait");
        if (c.how == Outside::Within) {
            // A moment after the first file, so the second's first write is the one that looks at the card.
            Sleep(20);
            CeRunAfterWrites(1, [&] {
                AppendOutside(firstPath, outside);
                EXPECT_TRUE(testing_support::WaitUntil([&] { return CeCardCountSeesOthers(firstPath.c_str()); }))
                    << "the watch never took the report of the outside write";
            });
        }
        ULONGLONG written = 0;
        EXPECT_EQ((DWORD)ERROR_DISK_FULL,
                  WriteNewFile(card.Path(L"second.bin"), second, &written, c.chunkBytes ? c.chunkBytes : (DWORD)second));
        CeClearFileFaults();
        EXPECT_LE(first + outside + written, room);
        EXPECT_EQ(0u, card.FreeClusters());
        card.ExpectImageEqualsFolder();
    }
}

// What another program did to the card's folder after the count is counted by what it takes in clusters and
// directory entries, whatever name it took: a name this process made, a file it has open, a folder it made.
// The device writes a first file of a twentieth of the room, another program changes the folder, then the
// device writes all the room there was before that change: the change takes at least a cluster, so that write
// stops where the card is full, and the image holds the folder.
TEST(CardRoom, AnotherProgramsChangesAreCountedWhateverNameTheyTake)
{
    struct Case {
        const char* what;
        const char* before;        // shell run before the count; $F the card's host folder
        const wchar_t* ownFolder;  // made by the device after the first file; nullptr for none
        const wchar_t* ownEmpty;   // an empty file made by the device after the first file; nullptr for none
        const char* outside;       // shell; $O a file outside the card of 90% of its room
        bool onFirst;              // the rest is written on the first file, kept open, instead of a second file
        DWORD chunkBytes;          // 0: in one call
        const wchar_t* card;
        const wchar_t* raw;
    } cases[] = {
        {"appended to the file open here", "", nullptr, nullptr, "cat \"$O\" >> \"$F/first.bin\"", true, 0,
         L"Other Card A", L"DSK2:"},
        {"appended to the file open here, then many small writes", "", nullptr, nullptr,
         "cat \"$O\" >> \"$F/first.bin\"", true, 1000, L"Other Card B", L"DSK3:"},
        {"renamed in over the device's own file", "", nullptr, nullptr, "mv \"$O\" \"$F/first.bin\"", false, 0,
         L"Other Card C", L"DSK4:"},
        {"the device's file truncated then grown", "", nullptr, nullptr,
         ": > \"$F/first.bin\" && cat \"$O\" > \"$F/first.bin\"", false, 0, L"Other Card D", L"DSK5:"},
        {"a folder made here, replaced by another program's full folder of its name", "", L"Sub", nullptr,
         "rm -rf \"$O.d\" && mkdir \"$O.d\" && cp \"$O\" \"$O.d/fill.bin\" && rmdir \"$F/Sub\" && "
         "mv \"$O.d\" \"$F/Sub\"",
         false, 0, L"Other Card E", L"DSK6:"},
        {"empty files with long names in a folder there before the count", "mkdir \"$F/Docs\"", nullptr, nullptr,
         "cd \"$F/Docs\" && for i in $(seq 10 39); do : > \"$i$(printf 'n%.0s' $(seq 148))\"; done", false, 0,
         L"Other Card F", L"DSK7:"},
        {"empty files with long names in a folder made here", "", L"Docs", nullptr,
         "cd \"$F/Docs\" && for i in $(seq 10 39); do : > \"$i$(printf 'n%.0s' $(seq 148))\"; done", false, 0,
         L"Other Card G", L"DSK8:"},
        {"an empty file made here, replaced by another program's empty folder of its name", "", nullptr,
         L"empty.bin", "rm \"$F/empty.bin\" && mkdir \"$F/empty.bin\"", false, 0, L"Other Card L", L"DSK5:"},
        {"into a sub-folder made here", "", L"Sub", nullptr, "cp \"$O\" \"$F/Sub/fill.bin\"", false, 0,
         L"Other Card H", L"DSK9:"},
        {"into a new sub-folder of a folder made here", "", L"Sub", nullptr,
         "mkdir \"$F/Sub/Deeper\" && cp \"$O\" \"$F/Sub/Deeper/fill.bin\"", false, 0, L"Other Card I", L"DSK2:"},
        {"renamed in from elsewhere on the host", "", nullptr, nullptr, "mv \"$O\" \"$F/moved in.bin\"", false, 0,
         L"Other Card J", L"DSK3:"},
        {"a new file, then many small writes", "", nullptr, nullptr, "cp \"$O\" \"$F/fill.bin\"", false, 100,
         L"Other Card K", L"DSK4:"},
    };
    const std::string outsideFile = HostDeviceHome() + "/other program's.bin";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestCard card(c.card, c.raw, "-F 12", "512");
        ASSERT_TRUE(card.attached);
        DWORD clusterBytes = 0;
        const ULONGLONG room = card.FreeClusters(&clusterBytes) * clusterBytes;
        const std::string vars = "F=" + ShellQuote(card.hostFolder) + " O=" + ShellQuote(outsideFile) + "; ";
        Host("mkdir -p " + ShellQuote(card.hostFolder) + " && head -c " + std::to_string(room * 90 / 100) +
             " /dev/zero > " + ShellQuote(outsideFile));
        if (*c.before) Host(vars + c.before);
        HANDLE first = CeCreateFile(card.Path(L"first.bin").c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, first);
        const ULONGLONG firstBytes = room / 20;
        EXPECT_EQ(0u, WriteChunks(first, firstBytes));
        if (!c.onFirst) CeCloseHandle(first);
        if (c.ownFolder) {
            ASSERT_TRUE(CeCreateDirectory(card.Path(c.ownFolder).c_str()));
        }
        if (c.ownEmpty) {
            EXPECT_EQ(0u, WriteNewFile(card.Path(c.ownEmpty), 0));
        }
        const ULONGLONG rest = card.FreeClusters() * clusterBytes;
        Host(vars + c.outside);
        EXPECT_TRUE(testing_support::WaitUntil([&] { return CeCardCountSeesOthers(card.Path(L"first.bin").c_str()); }))
            << "the watch never took the report of the outside change";
        const DWORD chunkBytes = c.chunkBytes ? c.chunkBytes : (DWORD)rest;
        DWORD error;
        if (c.onFirst) {
            SetFilePointer(first, 0, nullptr, FILE_END);
            error = WriteChunks(first, rest, nullptr, chunkBytes);
            CeCloseHandle(first);
        } else {
            error = WriteNewFile(card.Path(L"second.bin"), rest, nullptr, chunkBytes);
        }
        EXPECT_EQ((DWORD)ERROR_DISK_FULL, error);
        EXPECT_EQ(0u, card.FreeClusters()) << "what fits is taken";
        card.ExpectImageEqualsFolder();
        RunHostCommand("rm -rf " + ShellQuote(outsideFile) + " " + ShellQuote(outsideFile + ".d"));
    }
}

// Makes "Sub" and fills its first cluster with one-entry names, numbered from 10 ("." and ".." take two).
void FillNewFolderCluster(const TestCard& card, const std::function<void(int)>& makeName)
{
    DWORD clusterBytes = 0;
    card.FreeClusters(&clusterBytes);
    EXPECT_TRUE(CeCreateDirectory(card.Path(L"Sub").c_str()));
    for (int i = 10; i < 10 + (int)clusterBytes / 32 - 2; ++i) makeName(i);
}

// Another program's change over a name this process made, after this process left the name or respelt
// nothing: the room the name held is elsewhere now (a rename moved it, a delete freed it) or the name on disk
// takes more entries than this process's spelling, so what the other program brings there takes room the
// count does not hold. The device then writes all the room there was before that change: it stops where the
// card is full, and the image holds the folder.
TEST(CardRoom, AnotherProgramsChangeOverANameThisProcessLeftIsCounted)
{
    struct Case {
        const char* what;
        // The device's own step after its first file (first.bin, a tenth of the room) is written and closed.
        std::function<void(const TestCard&)> own;
        const char* outside;  // shell; $F the card's host folder, $N first.bin's size
        const wchar_t* card;
        const wchar_t* raw;
    } cases[] = {
        {"renamed away, a file of its size under the old name",
         [](const TestCard& card) {
             EXPECT_TRUE(CeMoveFile(card.Path(L"first.bin").c_str(), card.Path(L"moved.bin").c_str()));
         },
         "head -c $N /dev/zero > \"$F/first.bin\"", L"Left Card A", L"DSK2:"},
        {"renamed away, a file of its size under a new name",
         [](const TestCard& card) {
             EXPECT_TRUE(CeMoveFile(card.Path(L"first.bin").c_str(), card.Path(L"moved.bin").c_str()));
         },
         "head -c $N /dev/zero > \"$F/third.bin\"", L"Left Card B", L"DSK3:"},
        {"renamed into a folder made here, a file of its size under the old name",
         [](const TestCard& card) {
             EXPECT_TRUE(CeCreateDirectory(card.Path(L"Kept").c_str()));
             EXPECT_TRUE(CeMoveFile(card.Path(L"first.bin").c_str(), card.Path(L"Kept\\first.bin").c_str()));
         },
         "head -c $N /dev/zero > \"$F/first.bin\"", L"Left Card C", L"DSK4:"},
        {"moved over an empty file made here, a file of its size under the old name",
         [](const TestCard& card) {
             EXPECT_EQ(0u, WriteNewFile(card.Path(L"empty.bin"), 0));
             EXPECT_TRUE(CeMoveFile(card.Path(L"first.bin").c_str(), card.Path(L"empty.bin").c_str(),
                                    MOVEFILE_REPLACE_EXISTING));
         },
         "head -c $N /dev/zero > \"$F/first.bin\"", L"Left Card D", L"DSK5:"},
        {"deleted, a file of its size under its name",
         [](const TestCard& card) { EXPECT_TRUE(CeDeleteFile(card.Path(L"first.bin").c_str())); },
         "head -c $N /dev/zero > \"$F/first.bin\"", L"Left Card E", L"DSK6:"},
        {"deleted, a larger file under its name",
         [](const TestCard& card) { EXPECT_TRUE(CeDeleteFile(card.Path(L"first.bin").c_str())); },
         "head -c $((N * 3)) /dev/zero > \"$F/first.bin\"", L"Left Card F", L"DSK7:"},
        {"a folder made here renamed away, another program's folder under its old name",
         [](const TestCard& card) {
             EXPECT_TRUE(CeCreateDirectory(card.Path(L"Kept").c_str()));
             EXPECT_TRUE(CeMoveFile(card.Path(L"Kept").c_str(), card.Path(L"Moved").c_str())) << GetLastError();
         },
         "mkdir \"$F/Kept\"", L"Left Card G", L"DSK8:"},
        {"a folder made here removed, another program's folder under its name",
         [](const TestCard& card) {
             EXPECT_TRUE(CeCreateDirectory(card.Path(L"Kept").c_str()));
             EXPECT_TRUE(CeRemoveDirectory(card.Path(L"Kept").c_str()));
         },
         "mkdir \"$F/Kept\"", L"Left Card H", L"DSK9:"},
        {"upper-case 8.3 names filling a folder's cluster made here, one respelt in lower case",
         [](const TestCard& card) {
             FillNewFolderCluster(card, [&](int i) {
                 const std::wstring name = L"Sub\\F" + std::to_wstring(i) + L".TXT";
                 EXPECT_EQ(0u, WriteNewFile(card.Path(name.c_str()), 0));
             });
         },
         "rm \"$F/Sub/F10.TXT\" && : > \"$F/Sub/f10.txt\"", L"Left Card I", L"DSK2:"},
        {"an upper-case 8.3 folder name made here respelt in lower case, in a full folder",
         [](const TestCard& card) {
             FillNewFolderCluster(card, [&](int i) {
                 const std::wstring name = L"Sub\\D" + std::to_wstring(i);
                 EXPECT_TRUE(CeCreateDirectory(card.Path(name.c_str()).c_str()));
             });
         },
         "rmdir \"$F/Sub/D10\" && mkdir \"$F/Sub/d10\"", L"Left Card J", L"DSK3:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestCard card(c.card, c.raw, "-F 12", "512");
        ASSERT_TRUE(card.attached);
        DWORD clusterBytes = 0;
        const ULONGLONG room = card.FreeClusters(&clusterBytes) * clusterBytes;
        const ULONGLONG firstBytes = room / 10;
        Host("mkdir -p " + ShellQuote(card.hostFolder));
        ASSERT_EQ(0u, WriteNewFile(card.Path(L"first.bin"), firstBytes));
        c.own(card);
        const ULONGLONG rest = card.FreeClusters() * clusterBytes;
        Host("F=" + ShellQuote(card.hostFolder) + " N=" + std::to_string(firstBytes) + "; " + c.outside);
        EXPECT_TRUE(testing_support::WaitUntil([&] { return CeCardCountSeesOthers(card.Path(L"first.bin").c_str()); }))
            << "the watch never took the report of the outside change";
        EXPECT_EQ((DWORD)ERROR_DISK_FULL, WriteNewFile(card.Path(L"second.bin"), rest, nullptr, (DWORD)rest));
        EXPECT_EQ(0u, card.FreeClusters()) << "what fits is taken";
        card.ExpectImageEqualsFolder();
    }
}

// The count's watch lists and watches each folder made here as it arrives; the folder is renamed and removed
// all the same, however soon after it was made, and a removed folder is gone at once.
TEST(CardRoom, AFolderMadeHereIsRenamedAndRemovedAtOnce)
{
    struct Case {
        const char* what;
        const wchar_t* renamed;  // the folder's name when removed; nullptr: removed under its first name
        const wchar_t* card;
    } cases[] = {
        {"removed", nullptr, L"Quick Card A"},
        {"renamed, then removed", L"Moved", L"Quick Card B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestCard card(c.card, L"DSK2:", "-F 12", "512");
        ASSERT_TRUE(card.attached);
        // The card is counted and watched.
        ASSERT_EQ(0u, WriteNewFile(card.Path(L"first.bin"), 1000));
        const std::wstring removed = card.Path(c.renamed ? c.renamed : L"Kept");
        // The first failure ends the case.
        [&] {
            for (int i = 0; i < 100; ++i) {
                SCOPED_TRACE(i);
                ASSERT_TRUE(CeCreateDirectory(card.Path(L"Kept").c_str())) << GetLastError();
                if (c.renamed) {
                    ASSERT_TRUE(CeMoveFile(card.Path(L"Kept").c_str(), removed.c_str())) << GetLastError();
                }
                ASSERT_TRUE(CeRemoveDirectory(removed.c_str())) << GetLastError();
                ASSERT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(removed.c_str()));
            }
        }();
        card.ExpectImageEqualsFolder();
    }
}

// Writes at the edge of the card's room: all of it is taken, in one call or many, in the card's root or in a
// folder made first, through any spelling of the host's drive; a byte more is refused.
TEST(CardRoom, AllTheRoomIsTakenAndNotAByteMore)
{
    struct Case {
        const char* what;
        bool inNewFolder;    // a folder made first holds the file
        ULONGLONG extra;     // bytes past the room
        DWORD chunkBytes;    // 0: in one call
        const wchar_t* drive;  // written before the device path
        wchar_t slash;         // the path's separator
    } cases[] = {
        {"exactly the room in one call", false, 0, 0, L"", L'\\'},
        {"exactly the room in calls of 1000 bytes", false, 0, 1000, L"", L'\\'},
        {"a byte more in one call", false, 1, 0, L"", L'\\'},
        {"a byte more in calls of 1000 bytes", false, 1, 1000, L"", L'\\'},
        {"exactly the room in a new folder", true, 0, 0, L"", L'\\'},
        {"a byte more in a new folder", true, 1, 0, L"", L'\\'},
        {"a byte more through the drive and forward slashes", false, 1, 0, L"D:", L'/'},
        {"a byte more in a new folder through the drive and forward slashes", true, 1, 0, L"D:", L'/'},
        {"a byte more through the long-path prefix", false, 1, 0, L"\\\\?\\D:", L'\\'},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::wstring name = std::wstring(L"Edge Card ") + (wchar_t)(L'A' + n++);
        TestCard card(name.c_str(), L"DSK4:", "-F 12", "512");
        ASSERT_TRUE(card.attached);
        std::wstring path = card.Path(L"edge.bin");
        if (c.inNewFolder) {
            ASSERT_TRUE(CeCreateDirectory(card.Path(L"Sub").c_str()));
            path = card.Path(L"Sub\\edge.bin");
        }
        std::replace(path.begin(), path.end(), L'\\', c.slash);
        path = c.drive + path;
        DWORD clusterBytes = 0;
        const ULONGLONG room = card.FreeClusters(&clusterBytes) * clusterBytes;
        ULARGE_INTEGER avail = {};
        ASSERT_TRUE(CeGetDiskFreeSpaceEx(path.substr(0, path.rfind(c.slash)).c_str(), &avail, nullptr, nullptr));
        EXPECT_EQ(room, avail.QuadPart) << "free space through the same spelling";
        ULONGLONG written = 0;
        const ULONGLONG bytes = room + c.extra;
        EXPECT_EQ(c.extra ? (DWORD)ERROR_DISK_FULL : 0u,
                  WriteNewFile(path, bytes, &written, c.chunkBytes ? c.chunkBytes : (DWORD)bytes));
        EXPECT_EQ(room, written);
        EXPECT_EQ(0u, card.FreeClusters());
        card.ExpectImageEqualsFolder();
    }
}

// On a full card a new folder is refused for room, and says so.
TEST(CardRoom, ANewFolderOnAFullCardSaysDiskFull)
{
    TestCard card(L"Full Card", L"DSK7:", "-F 12", "512");
    ASSERT_TRUE(card.attached);
    ASSERT_EQ((DWORD)ERROR_DISK_FULL, WriteNewFile(card.Path(L"fill.bin"), 1024 * 1024));
    EXPECT_FALSE(CeCreateDirectory(card.Path(L"New Folder").c_str()));
    EXPECT_EQ((DWORD)ERROR_DISK_FULL, GetLastError());
}

// A file on a full card grows by no cluster, however the write reaches it: appended to, opened before the
// card filled, written through a second handle after the first took the last cluster, or written at an offset
// past its end. What fits in the file's own last cluster goes; the image stays equal to the folder.
TEST(CardRoom, AFileOnAFullCardGrowsByNoCluster)
{
    enum Way { kOpenedAfter, kOpenedBefore, kSecondHandle, kPastItsEnd };
    struct Case {
        const char* what;
        Way way;
    } cases[] = {
        {"appended to", kOpenedAfter},
        {"opened before the card filled", kOpenedBefore},
        {"through a second handle", kSecondHandle},
        {"written past its end", kPastItsEnd},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::wstring name = std::wstring(L"Grow Card ") + (wchar_t)(L'A' + n++);
        TestCard card(name.c_str(), L"DSK4:", "-F 12", "512");
        ASSERT_TRUE(card.attached);
        DWORD clusterBytes = 0;
        card.FreeClusters(&clusterBytes);
        const std::wstring file = card.Path(L"grow.txt");
        ASSERT_EQ(0u, WriteNewFile(file, 10));
        auto open = [&file]() {
            return CeCreateFile(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
        };
        HANDLE first = c.way == kOpenedAfter ? INVALID_HANDLE_VALUE : open();
        // The second handle's file keeps one cluster free, which the first handle takes.
        const ULONGLONG spare = c.way == kSecondHandle ? 1 : 0;
        ASSERT_EQ(0u, WriteNewFile(card.Path(L"fill.bin"), (card.FreeClusters() - spare) * clusterBytes));
        ASSERT_EQ(spare, card.FreeClusters());
        if (c.way == kOpenedAfter) first = open();
        ASSERT_NE(INVALID_HANDLE_VALUE, first);
        HANDLE writer = first;
        ULONGLONG size = 10;
        LARGE_INTEGER at = {};
        at.QuadPart = 10;
        if (c.way == kSecondHandle) {
            ASSERT_TRUE(SetFilePointerEx(first, at, nullptr, FILE_BEGIN));
            ASSERT_EQ(0u, WriteChunks(first, clusterBytes)) << "the first handle takes the last cluster";
            size += clusterBytes;
            writer = open();
            ASSERT_NE(INVALID_HANDLE_VALUE, writer);
            at.QuadPart = (LONGLONG)size;
        }
        if (c.way == kPastItsEnd) at.QuadPart = 4LL * clusterBytes;
        ASSERT_TRUE(SetFilePointerEx(writer, at, nullptr, FILE_BEGIN));
        ULONGLONG written = 0;
        EXPECT_EQ((DWORD)ERROR_DISK_FULL, WriteChunks(writer, clusterBytes, &written));
        const ULONGLONG fitting = c.way == kPastItsEnd ? 0 : FatClustersFor(size, clusterBytes) * clusterBytes - size;
        EXPECT_EQ(fitting, written) << "the rest of the file's last cluster";
        if (writer != first) CeCloseHandle(writer);
        CeCloseHandle(first);
        WIN32_FILE_ATTRIBUTE_DATA data = {};
        ASSERT_TRUE(GetFileAttributesExW(file.c_str(), GetFileExInfoStandard, &data));
        EXPECT_EQ(size + fitting, data.nFileSizeLow);
        EXPECT_EQ(0u, card.FreeClusters());
        card.ExpectImageEqualsFolder();
    }
}

// The image follows a run of changes through the device calls: new, grown, shrunk, renamed, deleted and
// moved files and folders. A file that did not change keeps its clusters: its data is not written again.
TEST(CardImageSync, TheImageFollowsEachChangeAndKeepsWhatDidNotChange)
{
    TestCard card(L"Step Card", L"DSK9:", "-F 16 -n STEP", "16384");
    ASSERT_TRUE(card.attached);
    ASSERT_EQ(0u, WriteNewFile(card.Path(L"KEPT.BIN"), 300000));
    ASSERT_EQ(0u, WriteNewFile(card.Path(L"grows.bin"), 5000));
    ASSERT_EQ(0u, WriteNewFile(card.Path(L"goes.bin"), 70000));
    ASSERT_TRUE(CeCreateDirectory(card.Path(L"Sub Folder").c_str()));
    ASSERT_EQ(0u, WriteNewFile(card.Path(L"Sub Folder\\inner file.txt"), 1234));
    card.ExpectImageEqualsFolder();
    std::string before;
    RunHostCommand("MTOOLS_SKIP_CHECK=1 mshowfat -i " + ShellQuote(card.image) + " ::/KEPT.BIN", &before);

    const std::function<void()> steps[] = {
        [&] { EXPECT_EQ(0u, WriteNewFile(card.Path(L"grows.bin"), 90000)); },
        [&] { EXPECT_TRUE(CeDeleteFile(card.Path(L"goes.bin").c_str())); },
        [&] { EXPECT_EQ(0u, WriteNewFile(card.Path(L"new one.txt"), 40000)); },
        [&] { EXPECT_TRUE(CeMoveFile(card.Path(L"new one.txt").c_str(), card.Path(L"Sub Folder\\moved.txt").c_str())); },
        [&] { EXPECT_TRUE(CeCreateDirectory(card.Path(L"Sub Folder\\Deeper").c_str())); },
        [&] { EXPECT_EQ(0u, WriteNewFile(card.Path(L"grows.bin"), 100)); },
    };
    for (size_t i = 0; i < sizeof steps / sizeof steps[0]; ++i) {
        SCOPED_TRACE(testing::Message() << "after step " << i + 1);
        steps[i]();
        card.ExpectImageEqualsFolder();
    }
    std::string after;
    RunHostCommand("MTOOLS_SKIP_CHECK=1 mshowfat -i " + ShellQuote(card.image) + " ::/KEPT.BIN", &after);
    EXPECT_EQ(before, after);
}

// Writes bytes over a file's data at its size and sets its write and creation times back to what they were,
// through the device (its handle's SetFileTime) or from the host (touch -r): the image follows both, as the
// host's change time of the file moved.
TEST(CardImageSync, AFileRewrittenAtItsSizeWithItsTimesSetBackIsImaged)
{
    struct Case {
        const char* what;
        bool device;
    };
    const Case cases[] = {{"through the device", true}, {"from the host", false}};
    TestCard card(L"Same Size Card", L"DSK8:", "-F 16", "16384");
    ASSERT_TRUE(card.attached);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::wstring path = card.Path(L"same size.bin");
        ASSERT_EQ(0u, WriteNewFile(path, 5000, nullptr, 5000));
        // Long enough after the write that its change time cannot share a tick with a later one.
        Sleep(300);
        card.ExpectImageEqualsFolder();
        const std::string host = card.hostFolder + "/same size.bin";
        if (c.device) {
            HANDLE h = CeCreateFile(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
            ASSERT_NE(INVALID_HANDLE_VALUE, h);
            FILETIME created, accessed, written;
            ASSERT_TRUE(GetFileTime(h, &created, &accessed, &written));
            ASSERT_EQ(0u, WriteChunks(h, 5000, nullptr, 5000 / 4));
            const std::string other(5000, 'z');
            DWORD put = 0;
            SetFilePointer(h, 0, nullptr, FILE_BEGIN);
            ASSERT_TRUE(CeWriteFile(h, other.data(), (DWORD)other.size(), &put, nullptr));
            ASSERT_TRUE(SetFileTime(h, &created, &accessed, &written));
            CeCloseHandle(h);
        } else {
            Host("cd " + ShellQuote(card.hostFolder) + " && touch -r " + ShellQuote(host) +
                 " stamp.ref && head -c 5000 /dev/urandom > " + ShellQuote(host) + " && touch -r stamp.ref " +
                 ShellQuote(host) + " && rm stamp.ref");
        }
        card.ExpectImageEqualsFolder();
        ASSERT_TRUE(CeDeleteFile(path.c_str()));
    }
}

// The record beside the image damaged in each way a record can be: it is used only where the image's own FAT
// and directories agree with it, so every file keeps its own bytes.
TEST(CardImageSync, ADamagedSideRecordNeverPutsWrongBytesInTheImage)
{
    struct Case {
        const char* what;
        const char* change;  // python: a and b are the runs of A.BIN and B.BIN ("first+count"), fa their first
    };
    const Case cases[] = {
        {"a cluster listed twice", "a = \"%x+1,%x+1,%x+1\" % (fa, fa, fa + 1)"},
        {"a loop", "a = \"%x+2,%x+1\" % (fa, fa)"},
        {"another file's clusters", "a = b"},
        {"free clusters", "a = \"%x+3\" % (fa + 3000)"},
        {"two files' lists swapped", "a, b = b, a"},
        {"one bit of a cluster number flipped", "a = \"%x+3\" % (fa ^ 0x10)"},
        {"a run of ten million clusters", "a = \"%x+989680\" % fa"},
        {"a run past the volume", "a = \"%x+3\" % (fa + 0x10000)"},
    };
    TestCard card(L"Record Card", L"DSK7:", "-F 16 -s 1", "16384");
    ASSERT_TRUE(card.attached);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Host("cd " + ShellQuote(card.hostFolder) + " && rm -rf ./* && head -c 1200 /dev/urandom > A.BIN"
             " && head -c 1200 /dev/urandom > B.BIN && head -c 700 /dev/urandom > C.BIN");
        Sleep(300);
        card.ExpectImageEqualsFolder();
        Host("python3 -c '\n"
             "import re, sys\n"
             "path = sys.argv[1]\n"
             "lines = open(path, \"rb\").read().decode().split(\"\\n\")\n"
             "def at(name):\n"
             "    return next(i for i, l in enumerate(lines) if l.endswith(\" \\\\\" + name))\n"
             "ia, ib = at(\"A.BIN\"), at(\"B.BIN\")\n"
             "a, b = lines[ia].split(\" \")[4], lines[ib].split(\" \")[4]\n"
             "fa = int(a.split(\"+\")[0], 16)\n" +
             std::string(c.change) + "\n"
             "for i, runs in ((ia, a), (ib, b)):\n"
             "    f = lines[i].split(\" \")\n"
             "    f[4] = runs\n"
             "    lines[i] = \" \".join(f)\n"
             "open(path, \"wb\").write(\"\\n\".join(lines).encode())\n"
             "' " + ShellQuote(card.image + ".sync"));
        // A change elsewhere makes the next open write the image again, with the record's placement at hand.
        Host("head -c 900 /dev/urandom > " + ShellQuote(card.hostFolder + "/D.BIN"));
        card.ExpectImageEqualsFolder();
    }
}

// A card's image is written by one update at a time and never read half written, by any process: an update
// paused between its directories and its FATs holds back a read through a device opened before it, and a
// second process's open of the same card, but not an open of another card.
HANDLE g_paused = nullptr, g_resume = nullptr;

// Another process of this test program opens a card's raw device (CardImageChild.OpensTheRawDevice).
HANDLE StartChildOpen(const std::wstring& raw)
{
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring command = L"\"" + std::wstring(self) + L"\" --gtest_filter=CardImageChild.OpensTheRawDevice";
    // The child writes no report of its own over this program's.
    wchar_t report[MAX_PATH] = {};
    GetEnvironmentVariableW(L"GTEST_OUTPUT", report, MAX_PATH);
    SetEnvironmentVariableW(L"GTEST_OUTPUT", nullptr);
    SetEnvironmentVariableW(L"FV_CHILD_RAW_DEVICE", raw.c_str());
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    EXPECT_TRUE(CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process));
    SetEnvironmentVariableW(L"FV_CHILD_RAW_DEVICE", nullptr);
    if (*report) SetEnvironmentVariableW(L"GTEST_OUTPUT", report);
    CloseHandle(process.hThread);
    return process.hProcess;
}

// The whole image through an open raw device, in one request.
std::vector<BYTE> ReadWholeImage(HANDLE device, const DISK_INFO& info)
{
    std::vector<BYTE> seen((size_t)info.di_total_sectors * info.di_bytes_per_sector);
    SG_REQ request = {};
    request.sr_start = 0;
    request.sr_num_sec = info.di_total_sectors;
    request.sr_num_sg = 1;
    request.sr_sglist[0].sb_buf = seen.data();
    request.sr_sglist[0].sb_len = (DWORD)seen.size();
    DWORD returned = 0;
    EXPECT_TRUE(CeDeviceIoControl(device, DISK_IOCTL_READ, &request, sizeof request, nullptr, 0, &returned, nullptr));
    return seen;
}

TEST(CardImageSync, AnUpdateHoldsBackReadersAndWritersOfItsCardOnly)
{
    TestCard card(L"Lock Card", L"DSK6:", "-F 16", "16384");
    TestCard other(L"Other Lock Card", L"DSK5:", "-F 16", "16384");
    ASSERT_TRUE(card.attached && other.attached);
    for (int i = 0; i < 20; ++i) ASSERT_EQ(0u, WriteNewFile(card.Path((L"before " + std::to_wstring(i)).c_str()), 3000));
    ASSERT_EQ(0u, other.RawOpenError());
    HANDLE reader = CeCreateFile(card.raw.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, reader);
    DISK_INFO info = {};
    DWORD returned = 0;
    ASSERT_TRUE(CeDeviceIoControl(reader, DISK_IOCTL_GETINFO, nullptr, 0, &info, sizeof info, &returned, nullptr));
    for (int i = 0; i < 20; ++i) ASSERT_EQ(0u, WriteNewFile(card.Path((L"after " + std::to_wstring(i)).c_str()), 3000));

    g_paused = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    g_resume = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    SetFatUpdatePause([] {
        SetEvent(g_paused);
        WaitForSingleObject(g_resume, INFINITE);
    });
    DWORD updateError = 0;
    std::thread update([&] { updateError = card.RawOpenError(); });
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(g_paused, 60000));

    // A read of the whole image through the device opened before the update.
    std::vector<BYTE> seen;
    HANDLE readDone = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::thread read([&] {
        seen = ReadWholeImage(reader, info);
        SetEvent(readDone);
    });
    // Another process opens the other card, then this card.
    HANDLE otherOpen = StartChildOpen(other.raw);
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(otherOpen, 25000)) << "another card waited for this card's update";
    HANDLE sameOpen = StartChildOpen(card.raw);
    EXPECT_EQ(WAIT_TIMEOUT, WaitForSingleObject(sameOpen, 2000)) << "the other process wrote during the update";
    EXPECT_EQ(WAIT_TIMEOUT, WaitForSingleObject(readDone, 0)) << "a read saw the image half written";

    SetEvent(g_resume);
    update.join();
    read.join();
    SetFatUpdatePause(nullptr);
    EXPECT_EQ(0u, updateError);
    DWORD exitCode = 1;
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(sameOpen, 60000));
    EXPECT_TRUE(GetExitCodeProcess(sameOpen, &exitCode) && exitCode == 0);
    EXPECT_TRUE(GetExitCodeProcess(otherOpen, &exitCode) && exitCode == 0);
    for (HANDLE h : {otherOpen, sameOpen, readDone, g_paused, g_resume}) CloseHandle(h);
    CeCloseHandle(reader);

    // What the read gave is the image as the update left it.
    HANDLE file = CreateFileW(WinePath(card.image).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    std::vector<BYTE> image(seen.size());
    DWORD got = 0;
    ReadFile(file, image.data(), (DWORD)image.size(), &got, nullptr);
    CloseHandle(file);
    EXPECT_TRUE(seen == image);
    card.ExpectImageEqualsFolder();
}

// Another program changes the card's folder while an update is paused between its directories and its FATs:
// the update writes what it listed or what it finds, and the next open images what the folder then holds.
std::string g_duringUpdate;

TEST(CardImageSync, ChangesMadeDuringAnUpdateAreImagedByTheNextOpen)
{
    struct Case {
        const char* what;
        const char* during;  // shell in the card's host folder while the update is paused
    };
    const Case cases[] = {
        {"a folder replaced by a file of its name", "rm -rf Docs && head -c 3000 /dev/urandom > Docs"},
        {"a folder deleted", "rm -rf Docs"},
        {"a file renamed", "mv keep.bin 'kept under a long name.bin'"},
        {"a file rewritten at its size, its times set back",
         "touch -r keep.bin stamp.ref && head -c 7000 /dev/urandom > keep.bin && touch -r stamp.ref keep.bin && "
         "rm stamp.ref"},
        {"a file grown past its clusters", "head -c 20000 /dev/urandom >> keep.bin"},
        {"a file replaced by a folder of its name", "rm keep.bin && mkdir keep.bin && echo x > keep.bin/in.txt"},
        {"accented and long names arrive", "echo x > café.txt && echo y > 'Ærø, a name past eight letters.txt' && "
         "mkdir 'Ñandú folder' && echo z > 'Ñandú folder/ß.txt'"},
    };
    // Each case on one of the three FAT types in turn, one card each.
    const char* const layouts[][2] = {{"-F 12", "2048"}, {"-F 16", "16384"}, {"-F 32", "65536"}};
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        const Case& c = cases[i];
        const char* const* layout = layouts[i % 3];
        SCOPED_TRACE(testing::Message() << layout[0] << ": " << c.what);
        TestCard card((L"During Card " + std::to_wstring(i)).c_str(), L"DSK3:", layout[0], layout[1]);
        ASSERT_TRUE(card.attached);
        Host("cd " + ShellQuote(card.hostFolder) + " && rm -rf ./* && mkdir -p 'Docs/Inner' && "
             "head -c 7000 /dev/urandom > keep.bin && head -c 5000 /dev/urandom > 'Docs/Inner/deep file.txt' && "
             "head -c 900 /dev/urandom > Docs/A.TXT");
        card.ExpectImageEqualsFolder();
        // A change of the device's own makes the next open update the image.
        ASSERT_EQ(0u, WriteNewFile(card.Path(L"device.bin"), 4000));
        g_duringUpdate = "cd " + ShellQuote(card.hostFolder) + " && " + c.during;
        SetFatUpdatePause([] {
            SetFatUpdatePause(nullptr);
            EXPECT_EQ(0, RunHostCommand(g_duringUpdate)) << g_duringUpdate;
            g_duringUpdate.clear();
        });
        EXPECT_EQ(0u, card.RawOpenError());
        SetFatUpdatePause(nullptr);
        EXPECT_TRUE(g_duringUpdate.empty()) << "the open wrote no update";
        card.ExpectImageEqualsFolder();
    }
}

// Another program makes, removes or turns a folder link while an update is paused between its directories and
// its FATs: the update ends, and the next open images the tree as it then is, a link back up as an empty folder.
TEST(CardImageSync, ALinkChangedDuringAnUpdateIsImagedByTheNextOpen)
{
    const struct {
        const char* what;
        const char* before;  // shell in the folder "tree" (which holds a/f.txt and other/o.txt) before the update
        const char* during;  // and while it is paused
        const char* image;   // what the image then holds of the tree
    } cases[] = {
        {"a link back up made", ":", "ln -s .. a/up", "a/ a/f.txt a/up/ other/ other/o.txt"},
        {"a link back up removed", "ln -s .. a/up", "rm a/up", "a/ a/f.txt other/ other/o.txt"},
        {"a link back up turned to a folder beside it", "ln -s .. a/l", "rm a/l && ln -s ../other a/l",
         "a/ a/f.txt a/l/ a/l/o.txt other/ other/o.txt"},
        {"a link to a folder beside it turned back up", "ln -s ../other a/l", "rm a/l && ln -s .. a/l",
         "a/ a/f.txt a/l/ other/ other/o.txt"},
        {"a folder replaced by a link to its own parent", ":", "rm -rf other && ln -s . other", "a/ a/f.txt other/"},
        {"a file added in the folder a link leads to", "ln -s ../other a/l", "echo p > other/p.txt",
         "a/ a/f.txt a/l/ a/l/o.txt a/l/p.txt other/ other/o.txt other/p.txt"},
    };
    TestCard card(L"Link During Card", L"DSK3:", "-F 16", "16384");
    ASSERT_TRUE(card.attached);
    const std::string tree = card.hostFolder + "/tree";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Host("rm -rf " + ShellQuote(tree) + " && mkdir -p " + ShellQuote(tree + "/a") + " " + ShellQuote(tree + "/other") +
             " && cd " + ShellQuote(tree) + " && echo x > a/f.txt && echo o > other/o.txt && " + c.before);
        ASSERT_EQ(0u, EndsInAMinute(c.what, [&card] { return card.RawOpenError(); }));
        // A change of the device's own makes the next open update the image.
        ASSERT_EQ(0u, WriteNewFile(card.Path(L"device.bin"), 4000));
        g_duringUpdate = "cd " + ShellQuote(tree) + " && " + c.during;
        SetFatUpdatePause([] {
            SetFatUpdatePause(nullptr);
            EXPECT_EQ(0, RunHostCommand(g_duringUpdate)) << g_duringUpdate;
            g_duringUpdate.clear();
        });
        EXPECT_EQ(0u, EndsInAMinute(c.what, [&card] { return card.RawOpenError(); }));
        SetFatUpdatePause(nullptr);
        EXPECT_TRUE(g_duringUpdate.empty()) << "the open wrote no update";
        ExpectImageOfLinkedTree(card, c.what, c.image);
        DeleteFileW(WinePath(card.hostFolder + "/device.bin").c_str());
    }
}

// A file written just before an open is checked by that open's update once its tick is past, so the card is then
// known unchanged by its record alone: the record is not left waiting for the next open to confirm the file.
TEST(CardImageSync, AFileWrittenJustBeforeAnOpenIsConfirmedByThatOpen)
{
    TestCard card(L"Tick Card", L"DSK8:", "-F 16", "16384");
    ASSERT_TRUE(card.attached);
    ASSERT_EQ(0u, card.RawOpenError());
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(0u, WriteNewFile(card.Path((L"just written " + std::to_wstring(i)).c_str()), 100));
        ASSERT_EQ(0u, card.RawOpenError());
        std::string stamp;
        EXPECT_EQ(0, RunHostCommand("head -n 1 " + ShellQuote(card.image + ".sync"), &stamp));
        EXPECT_EQ(std::string::npos, stamp.find("recent")) << stamp;
    }
    card.ExpectImageEqualsFolder();
}

// A view read in several requests under a hold (a walk of the card) reads one state of the card: another process's
// open, which would bring the image up to date with a change made meanwhile, waits until the hold goes.
TEST(CardImageSync, AHoldReadsOneStateInAllItsRequests)
{
    TestCard card(L"Hold Card", L"DSK7:", "-F 16", "16384");
    ASSERT_TRUE(card.attached);
    for (int i = 0; i < 10; ++i) ASSERT_EQ(0u, WriteNewFile(card.Path((L"held " + std::to_wstring(i)).c_str()), 3000));
    HANDLE sameOpen = nullptr;
    {
        CeCardImageHold hold(L"Hold Card");
        HANDLE reader = CeCreateFile(card.raw.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, reader);
        DISK_INFO info = {};
        DWORD returned = 0;
        ASSERT_TRUE(CeDeviceIoControl(reader, DISK_IOCTL_GETINFO, nullptr, 0, &info, sizeof info, &returned, nullptr));
        const std::vector<BYTE> first = ReadWholeImage(reader, info);
        Host("head -c 5000 /dev/urandom > " + ShellQuote(card.hostFolder + "/outside.bin"));
        sameOpen = StartChildOpen(card.raw);
        EXPECT_EQ(WAIT_TIMEOUT, WaitForSingleObject(sameOpen, 3000)) << "another process wrote the image during the hold";
        EXPECT_TRUE(first == ReadWholeImage(reader, info)) << "the requests of one hold read two states of the card";
        CeCloseHandle(reader);
    }
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(sameOpen, 60000));
    DWORD exitCode = 1;
    EXPECT_TRUE(GetExitCodeProcess(sameOpen, &exitCode) && exitCode == 0);
    CloseHandle(sameOpen);
    card.ExpectImageEqualsFolder();
}

// One thread holds more cards than it keeps counts for, each twice, and lets them go in another order than it
// took them: a thread waiting for each card gets it only once its last hold there is gone. A thread that ends
// holding a card leaves it to the next.
TEST(CardImageSync, HoldsOnManyCardsAreEachLetGoOnce)
{
    std::vector<std::unique_ptr<TestCard>> cards;
    for (wchar_t n = 0; n < 6; ++n) {
        const std::wstring name = std::wstring(L"Many Card ") + (wchar_t)(L'A' + n);
        const std::wstring raw = std::wstring(L"DSK") + (wchar_t)(L'2' + n) + L":";
        cards.push_back(std::make_unique<TestCard>(name.c_str(), raw.c_str(), "-F 12", "512"));
        ASSERT_TRUE(cards.back()->attached);
    }
    const auto folderOf = [&](size_t i) { return cards[i]->folder.substr(1); };
    std::vector<std::pair<size_t, std::unique_ptr<CeCardImageHold>>> holds;
    for (int twice = 0; twice < 2; ++twice)
        for (size_t i = 0; i < cards.size(); ++i)
            holds.emplace_back(i, std::make_unique<CeCardImageHold>(folderOf(i).c_str()));
    std::atomic<bool> held[6];
    std::vector<HANDLE> taken;
    std::vector<std::thread> waiters;
    for (size_t i = 0; i < cards.size(); ++i) {
        held[i] = true;
        taken.push_back(CreateEventW(nullptr, TRUE, FALSE, nullptr));
        waiters.emplace_back([&, i] {
            CeCardImageHold hold(folderOf(i).c_str());
            EXPECT_FALSE(held[i].load()) << "card " << i << " taken while another thread held it";
            SetEvent(taken[i]);
        });
    }
    for (size_t order : {7, 2, 11, 0, 5, 9, 3, 10, 1, 8, 6, 4}) {
        const size_t card = holds[order].first;
        const bool last = std::count_if(holds.begin(), holds.end(),
                                        [&](const auto& h) { return h.first == card && h.second; }) == 1;
        if (last) held[card] = false;
        holds[order].second.reset();
    }
    bool all = true;
    for (size_t i = 0; i < cards.size(); ++i) {
        all = WaitForSingleObject(taken[i], 60000) == WAIT_OBJECT_0 && all;
        EXPECT_TRUE(all) << "card " << i << " was never let go";
    }
    for (std::thread& waiter : waiters) all ? waiter.join() : waiter.detach();
    ASSERT_TRUE(all);
    for (HANDLE h : taken) CloseHandle(h);

    // The thread ends with its hold never let go (left undestroyed on purpose); the next take gets the card.
    std::thread([&] { new CeCardImageHold(folderOf(0).c_str()); }).join();
    { CeCardImageHold after(folderOf(0).c_str()); }
    for (const auto& card : cards) card->ExpectImageEqualsFolder();
}

// The second process of the tests above: opens the raw device it is given.
TEST(CardImageChild, OpensTheRawDevice)
{
    wchar_t raw[32] = {};
    if (!GetEnvironmentVariableW(L"FV_CHILD_RAW_DEVICE", raw, 32)) GTEST_SKIP() << "run by another test";
    HANDLE h = CeCreateFile(raw, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h) << GetLastError();
    CeCloseHandle(h);
}

// While another program writes and deletes files on the card, every open of the raw device serves the image:
// a file that goes while the image is written is waited out, not refused as out of date.
TEST(CardImageSync, OpensWhileAnotherProgramChangesTheCardAreServed)
{
    TestCard card(L"Busy Card", L"DSK4:", "-F 16", "16384");
    ASSERT_TRUE(card.attached);
    for (int i = 0; i < 200; ++i) ASSERT_EQ(0u, WriteNewFile(card.Path((L"steady " + std::to_wstring(i)).c_str()), 2000));
    std::atomic<bool> stop{false};
    std::thread other([&] {
        const std::string bytes(4000, 'o');
        for (int n = 0; !stop; ++n) {
            const std::wstring path = card.Path((L"busy " + std::to_wstring(n % 40)).c_str());
            HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
            DWORD put = 0;
            if (h != INVALID_HANDLE_VALUE) {
                WriteFile(h, bytes.data(), (DWORD)bytes.size(), &put, nullptr);
                CloseHandle(h);
            }
            DeleteFileW(card.Path((L"busy " + std::to_wstring((n + 20) % 40)).c_str()).c_str());
            Sleep(5);
        }
    });
    int refused = 0;
    for (int i = 0; i < 30; ++i)
        if (card.RawOpenError()) ++refused;
    stop = true;
    other.join();
    EXPECT_EQ(0, refused);
    card.ExpectImageEqualsFolder();
}

TEST(FileFaults, WriteAndReadFailAfterTheirBytes)
{
    const wchar_t* path = L"\\Temp\\fault check.bin";
    HANDLE h = CeCreateFile(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    std::string bytes(4096, 'w');
    DWORD n = 0;
    CeFailWritesAfter(5000, ERROR_WRITE_FAULT);
    EXPECT_TRUE(CeWriteFile(h, bytes.data(), 4096, &n, nullptr));
    EXPECT_FALSE(CeWriteFile(h, bytes.data(), 4096, &n, nullptr));
    EXPECT_EQ((DWORD)ERROR_WRITE_FAULT, GetLastError());
    EXPECT_EQ(904u, n);
    EXPECT_TRUE(CeWriteFile(h, bytes.data(), 10, &n, nullptr)) << "a fault fires once";

    SetFilePointer(h, 0, nullptr, FILE_BEGIN);
    CeFailReadsAfter(100, ERROR_READ_FAULT);
    char buffer[4096];
    EXPECT_FALSE(CeReadFile(h, buffer, sizeof buffer, &n, nullptr));
    EXPECT_EQ((DWORD)ERROR_READ_FAULT, GetLastError());
    EXPECT_EQ(100u, n);
    CeFailWritesAfter(0, ERROR_DISK_FULL);
    CeClearFileFaults();
    EXPECT_TRUE(CeWriteFile(h, bytes.data(), 10, &n, nullptr));
    CeCloseHandle(h);
    DeleteFileW(path);
}


} // namespace
