// Volume devices over card images the test writes itself: the free-space and parameter answers of a small
// FAT12 volume, and clean refusals of boot sectors that describe more than the image holds.
#include "platform/wince/DeviceIo.h"
#include "platform/wince/DiskIoctl.h"
#include "platform/wince/VolumeDevices.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr DWORD kImageSectors = 64;
const wchar_t kImagePath[] = L"\\Temp\\volume-device.img";
const wchar_t kFolder[] = L"Written Card";
const wchar_t kVolume[] = L"\\Written Card\\VOL:";

void Put16(std::vector<BYTE>& b, size_t at, DWORD v)
{
    b[at] = (BYTE)v;
    b[at + 1] = (BYTE)(v >> 8);
}

void Put32(std::vector<BYTE>& b, size_t at, DWORD v)
{
    Put16(b, at, v & 0xFFFF);
    Put16(b, at + 2, v >> 16);
}

// 64 sectors: boot sector, one FAT sector, one root sector (16 entries), 61 clusters of one sector. FAT
// entries 0 and 1 are reserved, clusters 2, 3 and 4 are used: 58 clusters are free.
std::vector<BYTE> SmallFat12Image()
{
    std::vector<BYTE> image(kImageSectors * 512);
    const BYTE jump[] = {0xEB, 0x3C, 0x90};
    std::copy(jump, jump + 3, image.begin());
    Put16(image, 11, 512);
    image[13] = 1;
    Put16(image, 14, 1);
    image[16] = 1;
    Put16(image, 17, 16);
    Put16(image, 19, kImageSectors);
    image[21] = 0xF8;
    Put16(image, 22, 1);
    Put16(image, 510, 0xAA55);
    const BYTE fat[] = {0xF8, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F};
    std::copy(fat, fat + sizeof fat, image.begin() + 512);
    return image;
}

bool Write(const std::vector<BYTE>& bytes)
{
    CreateDirectoryW(L"\\Temp", nullptr);
    HANDLE f = CreateFileW(kImagePath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    bool ok = WriteFile(f, bytes.data(), (DWORD)bytes.size(), &written, nullptr) && written == bytes.size();
    CloseHandle(f);
    return ok;
}

class VolumeDevices : public ::testing::Test {
protected:
    void SetUp() override { CeSetVolumeImage(kFolder, kImagePath); }
    void TearDown() override
    {
        CeResetVolumeDevices();
        DeleteFileW(kImagePath);
    }
    // Opens the volume device and asks one request; the last error stays as the request left it.
    BOOL Ask(DWORD code, void* out, DWORD size)
    {
        HANDLE h = CeCreateFile(kVolume, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        if (h == INVALID_HANDLE_VALUE) return FALSE;
        DWORD returned = 0;
        BOOL ok = CeDeviceIoControl(h, code, nullptr, 0, out, size, &returned, nullptr);
        DWORD error = GetLastError();
        CeCloseHandle(h);
        SetLastError(error);
        return ok;
    }
};

TEST_F(VolumeDevices, FreeSpaceIsCountedInTheImagesFat)
{
    std::vector<BYTE> image = SmallFat12Image();
    ASSERT_TRUE(Write(image));
    CE_FREE_SPACE space = {};
    ASSERT_TRUE(Ask(IOCTL_DISK_GET_FREE_SPACE, &space, sizeof space));
    EXPECT_EQ(1u, space.sectorsPerCluster);
    EXPECT_EQ(512u, space.bytesPerSector);
    EXPECT_EQ(58u, space.freeClusters);
    EXPECT_EQ(61u, space.usableClusters);
    BYTE parameters[kVolumeParametersSize];
    ASSERT_TRUE(Ask(IOCTL_DISK_GET_VOLUME_PARAMETERS, parameters, sizeof parameters));
    EXPECT_EQ(0, memcmp(parameters + kVolumeParametersBpbOffset, image.data() + 11, kVolumeParametersCommonBpbSize));
}

// Boot sectors describing more than the 64-sector image: each request fails cleanly, nothing is thrown.
TEST_F(VolumeDevices, VolumesLargerThanTheirImageAreRefused)
{
    const struct {
        const char* what;
        DWORD total16, total32, fat16, fat32;
    } cases[] = {
        {"one sector more than the image", kImageSectors + 1, 0, 1, 0},
        {"FAT16 sizes: FATs of 65535 sectors in 2^20 sectors", 0, 0x00100000, 0xFFFF, 0},
        {"FAT32 sizes: FATs of 2^30 sectors in 2^32 - 1 sectors", 0, 0xFFFFFFFF, 0, 0x40000000},
    };
    for (const auto& c : cases) {
        std::vector<BYTE> image = SmallFat12Image();
        Put16(image, 19, c.total16);
        Put32(image, 32, c.total32);
        Put16(image, 22, c.fat16);
        Put32(image, 36, c.fat32);
        ASSERT_TRUE(Write(image)) << c.what;
        CE_FREE_SPACE space = {};
        EXPECT_FALSE(Ask(IOCTL_DISK_GET_FREE_SPACE, &space, sizeof space)) << c.what;
        EXPECT_EQ((DWORD)ERROR_UNRECOGNIZED_VOLUME, GetLastError()) << c.what;
        BYTE parameters[kVolumeParametersSize];
        EXPECT_FALSE(Ask(IOCTL_DISK_GET_VOLUME_PARAMETERS, parameters, sizeof parameters)) << c.what;
        EXPECT_EQ((DWORD)ERROR_UNRECOGNIZED_VOLUME, GetLastError()) << c.what;
    }
}

} // namespace
