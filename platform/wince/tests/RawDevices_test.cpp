// Raw and volume card devices over the configured card image: opening by name, several handles at once,
// requests with the build's own record sizes, and the failure hooks.
#include "platform/device/DeviceConfig.h"
#include "platform/testing/TestDevice.h"
#include "platform/wince/DeviceIo.h"
#include "platform/wince/DiskIoctl.h"
#include "platform/wince/RawDevices.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

HANDLE Open(const wchar_t* name)
{
    return CeCreateFile(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
}

TEST(RawDevices, NamesOpenTheirImageOrFailAsOnTheDevice)
{
    HANDLE a = Open(L"DSK1:");
    HANDLE b = Open(L"dsk1:");
    ASSERT_NE(INVALID_HANDLE_VALUE, a);
    ASSERT_NE(INVALID_HANDLE_VALUE, b) << "several handles to one device";
    EXPECT_EQ(INVALID_HANDLE_VALUE, Open(L"DSK2:"));
    EXPECT_EQ((DWORD)ERROR_DEV_NOT_EXIST, GetLastError());
    EXPECT_EQ(INVALID_HANDLE_VALUE, Open(L"\\Temp\\VOL:"));
    EXPECT_EQ((DWORD)ERROR_FILE_NOT_FOUND, GetLastError());
    HANDLE volume = Open(L"\\Storage Card\\VOL:");
    ASSERT_NE(INVALID_HANDLE_VALUE, volume);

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
    request.sr_sglist[0].sb_len = 511;
    EXPECT_FALSE(CeDeviceIoControl(b, DISK_IOCTL_READ, &request, sizeof request, nullptr, 0, &returned, nullptr));
    EXPECT_EQ((DWORD)ERROR_INSUFFICIENT_BUFFER, request.sr_status);
    EXPECT_FALSE(CeDeviceIoControl(b, DISK_IOCTL_READ, &request, sizeof request - 1, nullptr, 0, &returned, nullptr));

    BYTE parameters[kVolumeParametersSize];
    ASSERT_TRUE(CeDeviceIoControl(volume, IOCTL_DISK_GET_VOLUME_PARAMETERS, nullptr, 0, parameters, sizeof parameters,
                                  &returned, nullptr));
    EXPECT_EQ(kVolumeParametersSize, returned);
    EXPECT_EQ(0, memcmp(parameters + kVolumeParametersBpbOffset, image.data() + 11, kVolumeParametersCommonBpbSize));
    EXPECT_FALSE(CeDeviceIoControl(volume, DISK_IOCTL_READ, &request, sizeof request, nullptr, 0, &returned, nullptr));
    EXPECT_EQ((DWORD)ERROR_NOT_SUPPORTED, GetLastError());

    EXPECT_TRUE(CeCloseHandle(a));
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
        SG_REQ request = {};
        request.sr_start = c.start;
        request.sr_num_sec = c.count;
        request.sr_num_sg = 1;
        request.sr_sglist[0] = {buffer.data(), (DWORD)buffer.size()};
        DWORD returned = 0;
        EXPECT_FALSE(CeDeviceIoControl(h, c.code, &request, sizeof request, nullptr, 0, &returned, nullptr)) << c.what;
        EXPECT_EQ((DWORD)ERROR_SECTOR_NOT_FOUND, request.sr_status) << c.what;
        EXPECT_EQ((DWORD)ERROR_SECTOR_NOT_FOUND, GetLastError()) << c.what;
    }
    EXPECT_TRUE(CeCloseHandle(h));
    EXPECT_EQ(image.size(), testing_support::ReadFileBytes(path).size());
}

TEST(RawDevices, HooksFailOneCallOnItsOwn)
{
    HANDLE h = Open(L"DSK1:");
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    DISK_INFO info = {};
    DWORD returned = 0;
    CeFailNextRequest(DISK_IOCTL_GETINFO, ERROR_GEN_FAILURE);
    EXPECT_FALSE(CeDeviceIoControl(h, DISK_IOCTL_GETINFO, nullptr, 0, &info, sizeof info, &returned, nullptr));
    EXPECT_EQ((DWORD)ERROR_GEN_FAILURE, GetLastError());
    EXPECT_TRUE(CeDeviceIoControl(h, DISK_IOCTL_GETINFO, nullptr, 0, &info, sizeof info, &returned, nullptr));

    CeFailNextRequest(DISK_IOCTL_GETINFO, 0);
    memset(&info, 0, sizeof info);
    EXPECT_FALSE(CeDeviceIoControl(h, DISK_IOCTL_GETINFO, nullptr, 0, &info, sizeof info, &returned, nullptr));
    EXPECT_EQ(0u, GetLastError());
    EXPECT_GT(info.di_total_sectors, 0u) << "answered, then reported as failed without an error code";

    BYTE id[1040] = {};
    CeSetStorageIdAnswerSize(5000);
    EXPECT_TRUE(CeDeviceIoControl(h, IOCTL_DISK_GET_STORAGEID, nullptr, 0, id, sizeof id, &returned, nullptr));
    EXPECT_EQ(5000u, reinterpret_cast<STORAGE_IDENTIFICATION*>(id)->dwSize);
    CeResetRawDevices();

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
