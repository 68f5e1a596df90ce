// The card image written from a folder, checked with fsck.fat and mtools; the card's image kept in step with
// its folder; full cards and injected read and write failures.
#include "platform/device/DeviceConfig.h"
#include "platform/testing/HostCommand.h"
#include "platform/testing/TestDevice.h"
#include "platform/wince/CardImageSync.h"
#include "platform/wince/DeviceDiskSpace.h"
#include "platform/wince/DeviceFileData.h"
#include "platform/wince/DeviceIo.h"
#include "platform/wince/FatImageBuilder.h"

#include <gtest/gtest.h>
#include <string>

using testing_support::HostDeviceHome;
using testing_support::HostDeviceRoot;
using testing_support::RunHostCommand;
using testing_support::ShellQuote;

namespace {

// Widens byte by byte, which keeps ASCII paths as they are.
std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

std::wstring WinePath(const std::string& unixPath) { return device::UnixToWinePath(Wide(unixPath)); }

// Runs a host command and expects status 0.
void Host(const std::string& command)
{
    // The fatal assertion leaves this helper only; the test that called it runs on. The command's
    // output is printed with the failure.
    std::string output;
    int status = RunHostCommand(command, &output);
    ASSERT_EQ(0, status) << command << "\n" << output;
}

// A folder of long and short names, nested folders, an empty file and files spanning clusters.
void MakeSourceTree(const std::string& root)
{
    // The sixty numbered files run from 97 to 5820 bytes. Their long names take three or four
    // directory entries of 32 bytes each, so Docs alone needs about 7 KB of entries and its
    // directory has to grow over several sectors.
    Host("rm -rf " + ShellQuote(root) + " && mkdir -p " + ShellQuote(root + "/Docs/Level Two/Third level") + " " +
         ShellQuote(root + "/EMPTY") + " && cd " + ShellQuote(root) +
         " && head -c 100 /dev/urandom > README.TXT && head -c 70000 /dev/urandom > 'A long name with spaces.bin'"
         " && : > zero.dat && printf 'x' > 'Docs/Level Two/Third level/leaf.txt'"
         " && head -c 5000 /dev/urandom > \"Docs/it's mixed Case.Txt\""
         " && for i in $(seq 1 60); do head -c $((i * 97)) /dev/urandom > \"Docs/entry number $i of many.txt\"; done");
}

struct Format {
    const char* name;
    const char* options;  // of mkfs.fat
    const char* kib;      // image size
};

class FatImageBuild : public ::testing::TestWithParam<Format> {};

TEST_P(FatImageBuild, HoldsTheFolderAndPassesTheChecker)
{
    // The format's name is part of the folder, so the three runs never share files. The folder is
    // removed first because mkfs.fat -C refuses to create an image that is already there.
    std::string work = HostDeviceHome() + "/fatbuild-" + GetParam().name;
    std::string source = work + "/source", model = work + "/model.img", image = work + "/built.img";
    RunHostCommand("rm -rf " + ShellQuote(work));
    MakeSourceTree(source);
    // The model is an empty volume of the wanted format; the builder takes the folder's content
    // from source and the volume's form from here.
    Host("mkfs.fat -C " + std::string(GetParam().options) + " " + ShellQuote(model) + " " + GetParam().kib + " >/dev/null");
    ASSERT_TRUE(BuildFatImage(WinePath(source), WinePath(model), WinePath(image))) << GetLastError();
    // With -n the checker changes nothing, and its status is not 0 when it finds an error, which
    // Host turns into a failure.
    Host("fsck.fat -n " + ShellQuote(image));
    // Copies everything back out of the image with mtools and compares both trees. diff -r also
    // reports names found on one side only, so a lost empty folder or an extra file fails as well
    // as a changed byte.
    Host("export MTOOLS_SKIP_CHECK=1; rm -rf " + ShellQuote(work + "/out") + " && mkdir " + ShellQuote(work + "/out") +
         " && mcopy -s -n -Q -i " + ShellQuote(image) + " ::/* " + ShellQuote(work + "/out/") + " && diff -r " +
         ShellQuote(source) + " " + ShellQuote(work + "/out"));
    // The label of the model stays.
    std::string listing;
    EXPECT_EQ(0, RunHostCommand("MTOOLS_SKIP_CHECK=1 mdir -i " + ShellQuote(image) + " ::/", &listing));
    // FVCARD comes from the -n option in the format's mkfs.fat line, so it can only have reached
    // the built image by way of the model.
    EXPECT_NE(std::string::npos, listing.find("Volume in drive : is FVCARD")) << listing;
    RunHostCommand("rm -rf " + ShellQuote(work));
}

// The last argument names each run after its format, so a failure reads as fat12, fat16 or fat32
// instead of an index.
INSTANTIATE_TEST_SUITE_P(Formats, FatImageBuild,
                         ::testing::Values(Format{"fat12", "-F 12 -n FVCARD", "2048"},
                                           Format{"fat16", "-F 16 -n FVCARD", "16384"},
                                           Format{"fat32", "-F 32 -n FVCARD", "40000"}),
                         [](const ::testing::TestParamInfo<Format>& info) { return std::string(info.param.name); });

TEST(FatImageBuild, RefusesAFolderLargerThanTheVolume)
{
    std::string work = HostDeviceHome() + "/fatbuild-full";
    // The file has 3,000,000 bytes and the whole volume 1024 KiB, or 1,048,576 bytes, so no choice
    // of cluster size could make it fit.
    Host("rm -rf " + ShellQuote(work) + " && mkdir -p " + ShellQuote(work + "/source") +
         " && head -c 3000000 /dev/zero > " + ShellQuote(work + "/source/big.bin") + " && mkfs.fat -C -F 12 " +
         ShellQuote(work + "/model.img") + " 1024 >/dev/null");
    EXPECT_FALSE(BuildFatImage(WinePath(work + "/source"), WinePath(work + "/model.img"), WinePath(work + "/out.img")));
    EXPECT_EQ((DWORD)ERROR_DISK_FULL, GetLastError());
    RunHostCommand("rm -rf " + ShellQuote(work));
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
    // The file was opened without sharing, so the handle is closed before the image is brought up
    // to date from the folder.
    CeCloseHandle(h);

    // Nothing is read from the handle: opening the device has to be enough to bring card1.img in
    // step. The checks after it look at the image from the host.
    HANDLE raw = CeCreateFile(L"DSK1:", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, raw);
    CeCloseHandle(raw);
    // Three views have to agree: the checker accepts the image, mtools finds the file in it, and
    // the copy equals the file in the host folder byte for byte.
    Host("fsck.fat -n " + ShellQuote(image) + " && MTOOLS_SKIP_CHECK=1 mcopy -n -i " + ShellQuote(image) +
         " '::/sync check.bin' /tmp/fv-sync-check.bin && cmp /tmp/fv-sync-check.bin " +
         ShellQuote(HostDeviceRoot() + "/Storage Card/sync check.bin") + " && rm /tmp/fv-sync-check.bin");

    // Free space follows a delete.
    ULARGE_INTEGER withFile, total, freeBytes, without;
    ASSERT_TRUE(CeGetDiskFreeSpaceEx(L"\\Storage Card", &withFile, &total, &freeBytes));
    ASSERT_TRUE(DeleteFileW(file.c_str()));
    ASSERT_TRUE(CeGetDiskFreeSpaceEx(L"\\Storage Card", &without, &total, &freeBytes));
    // Space is given back in whole clusters, so the gain may exceed the 100,000 bytes of the file;
    // hence at least, not equal.
    EXPECT_GE(without.QuadPart - withFile.QuadPart, bytes.size());
    std::string listing;
    // No raw open comes between the delete and this listing, so the image has to be in step
    // without one.
    RunHostCommand("MTOOLS_SKIP_CHECK=1 mdir -b -i " + ShellQuote(image) + " ::/", &listing);
    EXPECT_EQ(std::string::npos, listing.find("sync check")) << listing;
}

// Inside a batch the image is brought up to date at the first open only; the next open after the batch sees
// the folder again.
TEST(CardImageSync, ABatchSynchronisesEachImageOnce)
{
    std::string image = HostDeviceHome() + "/card1.img";
    // Takes a path and replaces the file there with five bytes; the handle is closed so that the
    // next open of the device finds the file complete.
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
    // Reads the image from the host, past the device calls, so that looking does not itself bring
    // the image up to date.
    auto imageHolds = [&](const char* name) {
        std::string listing;
        RunHostCommand("MTOOLS_SKIP_CHECK=1 mdir -b -i " + ShellQuote(image) + " ::/", &listing);
        return listing.find(name) != std::string::npos;
    };
    // A file left by an earlier run would already be in the image and spoil the check that it is
    // missing inside the batch.
    DeleteFileW(L"\\Storage Card\\batch two.txt");
    write(L"\\Storage Card\\batch one.txt");
    {
        CeCardSyncBatch batch;
        openRaw();
        EXPECT_TRUE(imageHolds("batch one.txt"));
        // Written after the batch's one synchronisation, so this name has to stay out of the image
        // until the batch ends.
        write(L"\\Storage Card\\batch two.txt");
        {
            // The end of an inner batch must not end the outer one: the open that follows this
            // block still has to leave the image alone.
            CeCardSyncBatch nested;
            openRaw();
        }
        openRaw();
        ULARGE_INTEGER freeBytes;
        // A free-space query looks at the image too, and is held to the same rule as an open.
        EXPECT_TRUE(CeGetDiskFreeSpaceEx(L"\\Storage Card", &freeBytes, nullptr, nullptr));
        EXPECT_FALSE(imageHolds("batch two.txt")) << "the image was written again inside the batch";
    }
    // Both batches have gone out of scope here, so this open synchronises again and takes in the
    // second file.
    openRaw();
    EXPECT_TRUE(imageHolds("batch two.txt"));
    DeleteFileW(L"\\Storage Card\\batch one.txt");
    DeleteFileW(L"\\Storage Card\\batch two.txt");
}

// A small card of its own fills up: writes stop at its last cluster with ERROR_DISK_FULL, however the path
// into the card is spelled.
TEST(CardImageSync, FullCardRefusesTheWrite)
{
    // A 512 KiB card of its own keeps the test short and leaves the device's usual card unfilled.
    std::string image = HostDeviceHome() + "/tiny.img";
    Host("rm -f " + ShellQuote(image) + " && mkfs.fat -C -F 12 -n TINY " + ShellQuote(image) + " 512 >/dev/null");
    ASSERT_TRUE(testing_support::AttachCard(L"Tiny Card", L"DSK7:", L"tiny.img"));
    device::ReloadDeviceConfig();
    DWORD clusterBytes = 0;
    ULONGLONG freeClusters = 0;
    ASSERT_TRUE(CeGetCardSpace(L"\\Tiny Card\\x", &clusterBytes, &freeClusters));
    // Measured once while the card is empty. Each spelling has to reach this same figure, so every
    // round must leave the card empty again.
    ULONGLONG capacity = freeClusters * clusterBytes;
    wchar_t shortName[MAX_PATH] = {};
    ASSERT_GT(GetShortPathNameW(L"\\Tiny Card", shortName, MAX_PATH), 0u);
    // The short form is worth testing only if it differs from the long one; the tilde proves that
    // it does.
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
        // The bound ends the loop if the card never refuses; error then stays 0 and the check
        // below fails. The capacity is under 512 KiB, so the refusal is due by the eighth write of
        // 64 KiB.
        while (total < 2 * capacity) {
            if (!CeWriteFile(h, chunk.data(), (DWORD)chunk.size(), &put, nullptr)) {
                error = GetLastError();
                // The refused write still reports the bytes that fitted. Without adding them the
                // total would stop at a multiple of 64 KiB and miss the capacity.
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
        // Gives the clusters back, so that the next spelling starts with an empty card.
        DeleteFileW(L"\\Tiny Card\\big.bin");
    }

    // The configuration is loaded again after the card is detached, so that later tests do not
    // find it. The .sync file beside the image goes with it.
    EXPECT_TRUE(testing_support::DetachCard(L"Tiny Card"));
    device::ReloadDeviceConfig();
    RunHostCommand("rm -f " + ShellQuote(image) + " " + ShellQuote(image + ".sync"));
}

TEST(FileFaults, WriteAndReadFailAfterTheirBytes)
{
    const wchar_t* path = L"\\Temp\\fault check.bin";
    HANDLE h = CeCreateFile(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    std::string bytes(4096, 'w');
    DWORD n = 0;
    // The allowance covers several writes: the first takes 4096 of the 5000 bytes, the second gets
    // the remaining 904 and then fails.
    CeFailWritesAfter(5000, ERROR_WRITE_FAULT);
    EXPECT_TRUE(CeWriteFile(h, bytes.data(), 4096, &n, nullptr));
    EXPECT_FALSE(CeWriteFile(h, bytes.data(), 4096, &n, nullptr));
    EXPECT_EQ((DWORD)ERROR_WRITE_FAULT, GetLastError());
    EXPECT_EQ(904u, n);
    EXPECT_TRUE(CeWriteFile(h, bytes.data(), 10, &n, nullptr)) << "a fault fires once";

    // Back to the start, where the first write alone left 4096 bytes: the read could fill its
    // buffer, so stopping at 100 is the fault's doing and not the end of the file.
    SetFilePointer(h, 0, nullptr, FILE_BEGIN);
    CeFailReadsAfter(100, ERROR_READ_FAULT);
    char buffer[4096];
    EXPECT_FALSE(CeReadFile(h, buffer, sizeof buffer, &n, nullptr));
    EXPECT_EQ((DWORD)ERROR_READ_FAULT, GetLastError());
    EXPECT_EQ(100u, n);
    // An allowance of 0 is due to fail the very next write; that the write succeeds shows the
    // fault was cleared.
    CeFailWritesAfter(0, ERROR_DISK_FULL);
    CeClearFileFaults();
    EXPECT_TRUE(CeWriteFile(h, bytes.data(), 10, &n, nullptr));
    CeCloseHandle(h);
    DeleteFileW(path);
}

} // namespace
