// Raw and volume card devices over the configured card image: opening by name, several handles at once,
// requests with the build's own record sizes, and the failure hooks.
#include "platform/device/DeviceConfig.h"
#include "platform/testing/HostCommand.h"
#include "platform/testing/TestDevice.h"
#include "platform/wince/DeviceIo.h"
#include "platform/wince/DiskIoctl.h"
#include "platform/wince/RawDevices.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Asks for no sharing, yet the tests open a device a second time while the first handle is still
// open, and that must work.
HANDLE Open(const wchar_t* name)
{
    return CeCreateFile(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
}

// One sector transfer of count sectors from start into or out of buffer; its sr_status in *status.
BOOL Transfer(HANDLE h, DWORD code, DWORD start, DWORD count, std::vector<BYTE>& buffer, DWORD* status)
{
    SG_REQ request = {};
    request.sr_start = start;
    request.sr_num_sec = count;
    request.sr_num_sg = 1;
    // A single entry describes the whole buffer, which may be larger than the transfer: the tests
    // read one sector into a buffer of four.
    request.sr_sglist[0] = {buffer.data(), (DWORD)buffer.size()};
    DWORD returned = 0;
    // The request is passed as input, but the device writes its status back into it, so sr_status
    // is read after the call, whether it succeeded or not.
    const BOOL ok = CeDeviceIoControl(h, code, &request, sizeof request, nullptr, 0, &returned, nullptr);
    *status = request.sr_status;
    return ok;
}

TEST(RawDevices, NamesOpenTheirImageOrFailAsOnTheDevice)
{
    HANDLE a = Open(L"DSK1:");
    // Device names ignore case.
    HANDLE b = Open(L"dsk1:");
    ASSERT_NE(INVALID_HANDLE_VALUE, a);
    ASSERT_NE(INVALID_HANDLE_VALUE, b) << "several handles to one device";
    EXPECT_EQ(INVALID_HANDLE_VALUE, Open(L"DSK2:"));
    EXPECT_EQ((DWORD)ERROR_DEV_NOT_EXIST, GetLastError());
    // VOL: exists only under a card's folder. Under an ordinary folder it fails as a missing file,
    // while the unknown DSK2: above fails as a missing device.
    EXPECT_EQ(INVALID_HANDLE_VALUE, Open(L"\\Temp\\VOL:"));
    EXPECT_EQ((DWORD)ERROR_FILE_NOT_FOUND, GetLastError());
    HANDLE volume = Open(L"\\Storage Card\\VOL:");
    ASSERT_NE(INVALID_HANDLE_VALUE, volume);

    // The image is read directly as well, to have something independent to compare the device's
    // answers with.
    std::string image = testing_support::ReadFileBytes(device::GetDeviceConfig().cards[0].imagePath);
    DISK_INFO info = {};
    DWORD returned = 0;
    ASSERT_TRUE(CeDeviceIoControl(a, DISK_IOCTL_GETINFO, nullptr, 0, &info, sizeof info, &returned, nullptr));
    EXPECT_EQ(sizeof info, returned);
    EXPECT_EQ(image.size() / 512, info.di_total_sectors);
    std::vector<BYTE> sector(512);
    SG_REQ request = {};
    request.sr_start = 0;
    request.sr_num_sec = 1;
    request.sr_num_sg = 1;
    request.sr_sglist[0] = {sector.data(), 512};
    ASSERT_TRUE(CeDeviceIoControl(b, DISK_IOCTL_READ, &request, sizeof request, nullptr, 0, &returned, nullptr));
    EXPECT_EQ(image.substr(0, 512), std::string(sector.begin(), sector.end()));
    // One byte short of a sector is refused as a whole, and the reason arrives in the request's
    // own status field.
    request.sr_sglist[0].sb_len = 511;
    EXPECT_FALSE(CeDeviceIoControl(b, DISK_IOCTL_READ, &request, sizeof request, nullptr, 0, &returned, nullptr));
    EXPECT_EQ((DWORD)ERROR_INSUFFICIENT_BUFFER, request.sr_status);
    EXPECT_FALSE(CeDeviceIoControl(b, DISK_IOCTL_READ, &request, sizeof request - 1, nullptr, 0, &returned, nullptr));

    BYTE parameters[kVolumeParametersSize];
    ASSERT_TRUE(CeDeviceIoControl(volume, IOCTL_DISK_GET_VOLUME_PARAMETERS, nullptr, 0, parameters, sizeof parameters,
                                  &returned, nullptr));
    EXPECT_EQ(kVolumeParametersSize, returned);
    // In a FAT boot sector the parameter block starts at offset 11, after the 3-byte jump and the
    // 8-byte OEM name.
    EXPECT_EQ(0, memcmp(parameters + kVolumeParametersBpbOffset, image.data() + 11, kVolumeParametersCommonBpbSize));
    // A volume handle answers volume requests but does not read sectors; those need the DSK
    // handle.
    EXPECT_FALSE(CeDeviceIoControl(volume, DISK_IOCTL_READ, &request, sizeof request, nullptr, 0, &returned, nullptr));
    EXPECT_EQ((DWORD)ERROR_NOT_SUPPORTED, GetLastError());

    EXPECT_TRUE(CeCloseHandle(a));
    // Closing one handle ends that handle alone: b and the volume are still open and close
    // normally below.
    EXPECT_FALSE(CeDeviceIoControl(a, DISK_IOCTL_GETINFO, nullptr, 0, &info, sizeof info, &returned, nullptr));
    EXPECT_EQ((DWORD)ERROR_INVALID_HANDLE, GetLastError());
    EXPECT_TRUE(CeCloseHandle(b));
    EXPECT_TRUE(CeCloseHandle(volume));
}

// Requests that reach past the image's end fail with "sector not found", and the image keeps its size.
TEST(RawDevices, RequestsPastTheEndAreRefused)
{
    const std::wstring path = device::GetDeviceConfig().cards[0].imagePath;
    const std::string image = testing_support::ReadFileBytes(path);
    const DWORD sectors = (DWORD)(image.size() / 512);
    HANDLE h = Open(L"DSK1:");
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    // Sectors count from 0, so the first bad one equals the sector count. Requests lying partly
    // inside are refused whole. 0xFFFFFFF0 * 512 does not fit in 32 bits, so a byte offset must be
    // computed wider or it wraps. Even a request for no sectors is refused when it starts beyond
    // the end.
    struct Case {
        const char* what;
        DWORD code;
        DWORD start;
        DWORD count;
    } cases[] = {
        {"a read of the sector after the last", DISK_IOCTL_READ, sectors, 1},
        {"a read over the last sector", DISK_IOCTL_READ, sectors - 1, 4},
        {"a read far past the end", DISK_IOCTL_READ, 0xFFFFFFF0, 1},
        {"a read of no sectors past the end", DISK_IOCTL_READ, sectors + 1, 0},
        {"a write of no sectors past the end", DISK_IOCTL_WRITE, sectors + 1, 0},
        {"a write of the sector after the last", DISK_IOCTL_WRITE, sectors, 1},
        {"a write over the last sector", DISK_IOCTL_WRITE, sectors - 1, 4},
    };
    std::vector<BYTE> buffer(4 * 512);
    for (const Case& c : cases) {
        DWORD status = 0;
        EXPECT_FALSE(Transfer(h, c.code, c.start, c.count, buffer, &status)) << c.what;
        // The failure is reported twice, in the request and as the last error, and both must
        // agree.
        EXPECT_EQ((DWORD)ERROR_SECTOR_NOT_FOUND, status) << c.what;
        EXPECT_EQ((DWORD)ERROR_SECTOR_NOT_FOUND, GetLastError()) << c.what;
    }
    EXPECT_TRUE(CeCloseHandle(h));
    // Writing past the end of a file would normally make it grow, so an unchanged size shows that
    // the refused writes left no trace there.
    EXPECT_EQ(image.size(), testing_support::ReadFileBytes(path).size());
}

// An image another program cuts short while a handle is open: reads past its new end, or over it, fail as
// past the end and never give bytes of before; what is left reads as it is.
TEST(RawDevices, AnImageCutShortWhileOpenReadsOnlyWhatIsLeft)
{
    const std::string image = testing_support::HostDeviceHome() + "/cut-short.img";
    // 65536 bytes are 128 sectors. Random content makes zeros, or bytes from another place, show
    // up in the comparison below.
    ASSERT_EQ(0, testing_support::RunHostCommand("head -c 65536 /dev/urandom > " + testing_support::ShellQuote(image)));
    CeSetRawDeviceImage(L"DSK8:", (device::UnixToWinePath(std::wstring(image.begin(), image.end()))).c_str());
    HANDLE h = Open(L"DSK8:");
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    // The cut comes after the open, so a size remembered from opening would be wrong. 40000 is 78
    // * 512 + 64: sectors 0 to 77 are whole, and 78 keeps just 64 bytes.
    ASSERT_EQ(0, testing_support::RunHostCommand("truncate -s 40000 " + testing_support::ShellQuote(image)));
    const std::string left = testing_support::ReadFileBytes(CeGetRawDeviceImage(L"DSK8:"));
    ASSERT_EQ(40000u, left.size());
    // The read at 76 for 4 has two whole sectors left but fails entirely. An empty request may
    // start at 78, right where the whole sectors end, but not at 100.
    struct Case {
        const char* what;
        DWORD start, count;
        bool reads;
    } cases[] = {
        {"the last whole sector left", 77, 1, true},
        {"the sector cut in two", 78, 1, false},
        {"a read over the new end", 76, 4, false},
        {"a sector past the new end", 100, 1, false},
        {"no sectors at the new end", 78, 0, true},
        {"no sectors past the new end", 100, 0, false},
    };
    std::vector<BYTE> buffer(4 * 512);
    for (const Case& c : cases) {
        DWORD status = 0;
        // The double negation turns the BOOL into a bool, so any nonzero success compares equal to
        // true.
        EXPECT_EQ(c.reads, !!Transfer(h, DISK_IOCTL_READ, c.start, c.count, buffer, &status)) << c.what;
        EXPECT_EQ(c.reads ? (DWORD)ERROR_SUCCESS : (DWORD)ERROR_SECTOR_NOT_FOUND, status) << c.what;
        // Failed and empty reads have no bytes to compare. The remaining case reads one sector, so
        // only the first 512 bytes of the buffer count.
        if (c.reads && c.count) {
            EXPECT_EQ(left.substr((size_t)c.start * 512, 512), std::string(buffer.begin(), buffer.begin() + 512))
                << c.what;
        }
    }
    DISK_INFO info = {};
    DWORD returned = 0;
    ASSERT_TRUE(CeDeviceIoControl(h, DISK_IOCTL_GETINFO, nullptr, 0, &info, sizeof info, &returned, nullptr));
    // The size is worked out again for this request: 78 and not the 128 of opening, with the 64
    // odd bytes left out.
    EXPECT_EQ(78u, info.di_total_sectors) << "whole sectors left";
    EXPECT_TRUE(CeCloseHandle(h));
    CeSetRawDeviceImage(L"DSK8:", L"");
    testing_support::RunHostCommand("rm -f " + testing_support::ShellQuote(image));
}

TEST(RawDevices, HooksFailOneCallOnItsOwn)
{
    HANDLE h = Open(L"DSK1:");
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    DISK_INFO info = {};
    DWORD returned = 0;
    // The fault is set for a request code, not for a handle, and is used up by the first matching
    // call; the same request succeeds right after.
    CeFailNextRequest(DISK_IOCTL_GETINFO, ERROR_GEN_FAILURE);
    EXPECT_FALSE(CeDeviceIoControl(h, DISK_IOCTL_GETINFO, nullptr, 0, &info, sizeof info, &returned, nullptr));
    EXPECT_EQ((DWORD)ERROR_GEN_FAILURE, GetLastError());
    EXPECT_TRUE(CeDeviceIoControl(h, DISK_IOCTL_GETINFO, nullptr, 0, &info, sizeof info, &returned, nullptr));

    // Error 0 works differently: the request is carried out, then reported as failed with no error
    // code. Clearing info first proves that the sector count comes from this call and not from the
    // one before.
    CeFailNextRequest(DISK_IOCTL_GETINFO, 0);
    memset(&info, 0, sizeof info);
    EXPECT_FALSE(CeDeviceIoControl(h, DISK_IOCTL_GETINFO, nullptr, 0, &info, sizeof info, &returned, nullptr));
    EXPECT_EQ(0u, GetLastError());
    EXPECT_GT(info.di_total_sectors, 0u) << "answered, then reported as failed without an error code";

    BYTE id[1040] = {};
    // The reported size may exceed the buffer, here 5000 against 1040 bytes, while the call still
    // succeeds. Code that reads the answer must therefore not take dwSize as the number of bytes
    // it received.
    CeSetStorageIdAnswerSize(5000);
    EXPECT_TRUE(CeDeviceIoControl(h, IOCTL_DISK_GET_STORAGEID, nullptr, 0, id, sizeof id, &returned, nullptr));
    EXPECT_EQ(5000u, reinterpret_cast<STORAGE_IDENTIFICATION*>(id)->dwSize);
    CeResetRawDevices();

    // The sharing violation comes from the hook and not from h being open, since the next open
    // succeeds with h still open.
    CeFailNextOpen(ERROR_SHARING_VIOLATION);
    EXPECT_EQ(INVALID_HANDLE_VALUE, Open(L"DSK1:"));
    EXPECT_EQ((DWORD)ERROR_SHARING_VIOLATION, GetLastError());
    HANDLE again = Open(L"DSK1:");
    EXPECT_NE(INVALID_HANDLE_VALUE, again);
    CeCloseHandle(again);
    CeCloseHandle(h);
    CeClearDeviceFaults();
}

} // namespace
