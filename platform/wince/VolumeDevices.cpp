// The file-system driver's volume requests over a card image.
//
// Boot-sector fields this driver reads (offsets in the volume's first sector, little-endian):
// | offset | size | meaning                                     |
// |--------|------|---------------------------------------------|
// | 11     | 25   | BPB common to FAT12/16/32, copied as it is  |
// | 11     | 2    | bytes per sector                            |
// | 13     | 1    | sectors per cluster                         |
// | 14     | 2    | reserved sectors                            |
// | 16     | 1    | number of FATs                              |
// | 17     | 2    | root entries                                |
// | 19     | 2    | total sectors (16-bit)                      |
// | 22     | 2    | sectors per FAT (16-bit; 0 on FAT32)        |
// | 32     | 4    | total sectors (32-bit)                      |
// | 36     | 28   | FAT32 BPB extension, copied on FAT32 only   |
// | 36     | 4    | sectors per FAT (32-bit)                    |
#include "platform/wince/VolumeDevices.h"

#include "platform/wince/DiskImage.h"
#include "platform/wince/DiskIoctl.h"
#include "platform/wince/ImageTable.h"

#include <cstring>
#include <memory>
#include <new>

namespace {

CImageTable g_images(&device::CardConfig::folder);

constexpr DWORD kBpbOffset = 11;
constexpr DWORD kFat32ExtensionOffset = 36;
constexpr DWORD kMaxFat12Clusters = 4084;
constexpr DWORD kMaxFat16Clusters = 65524;


struct Volume {
    DWORD firstSector = 0;
    BYTE boot[kImageSectorSize] = {};
    DWORD bytesPerSector = 0;
    DWORD sectorsPerCluster = 0;
    DWORD reserved = 0;
    DWORD fats = 0;
    DWORD fatSectors = 0;
    DWORD clusters = 0;
    bool fat32 = false;
};

BOOL Fail(DWORD error)
{
    SetLastError(error);
    return FALSE;
}

bool PowerOfTwo(DWORD v) { return v && !(v & (v - 1)); }

// Reads and checks the boot sector; fails on any value a driver could not mount, and on a volume that does
// not fit in its image (its FAT would be read from past the end).
bool Mount(HANDLE image, Volume* v)
{
    if (!FindImageVolumeStart(image, &v->firstSector)) return false;
    if (!ReadImageBytes(image, (ULONGLONG)v->firstSector * kImageSectorSize, v->boot, sizeof v->boot)) return false;
    const BYTE* b = v->boot;
    v->bytesPerSector = Le16(b + 11);
    v->sectorsPerCluster = b[13];
    v->reserved = Le16(b + 14);
    v->fats = b[16];
    DWORD rootEntries = Le16(b + 17);
    DWORD total = Le16(b + 19) ? Le16(b + 19) : Le32(b + 32);
    v->fatSectors = Le16(b + 22) ? Le16(b + 22) : Le32(b + 36);
    v->fat32 = Le16(b + 22) == 0;
    if (v->bytesPerSector < kImageSectorSize || !PowerOfTwo(v->bytesPerSector)) return false;
    if (!PowerOfTwo(v->sectorsPerCluster) || v->sectorsPerCluster > 128 || v->fats == 0 || v->fatSectors == 0)
        return false;
    ULONGLONG volumeBytes = (ULONGLONG)v->firstSector * kImageSectorSize + (ULONGLONG)total * v->bytesPerSector;
    if (volumeBytes > (ULONGLONG)GetImageSectorCount(image) * kImageSectorSize) return false;
    DWORD rootSectors = (rootEntries * 32 + v->bytesPerSector - 1) / v->bytesPerSector;
    ULONGLONG overhead = (ULONGLONG)v->reserved + (ULONGLONG)v->fats * v->fatSectors + rootSectors;
    if (overhead >= total) return false;
    v->clusters = (DWORD)((total - overhead) / v->sectorsPerCluster);
    return v->clusters > 0;
}

// The first FAT, read through a window of a fixed size so that no buffer is sized from the boot sector.
class FatWindow {
public:
    FatWindow(HANDLE image, ULONGLONG start, ULONGLONG size) : m_image(image), m_start(start), m_size(size) {}
    // The width bytes at offset in the FAT, or NULL when they are not all inside it or cannot be read.
    const BYTE* At(ULONGLONG offset, DWORD width)
    {
        if (offset + width > m_size) return nullptr;
        if (offset < m_from || offset + width > m_from + m_loaded) {
            ULONGLONG rest = m_size - offset;
            DWORD count = rest < sizeof m_bytes ? (DWORD)rest : (DWORD)sizeof m_bytes;
            m_loaded = 0;
            if (!ReadImageBytes(m_image, m_start + offset, m_bytes, count)) return nullptr;
            m_from = offset;
            m_loaded = count;
        }
        return m_bytes + (offset - m_from);
    }

private:
    HANDLE m_image;
    ULONGLONG m_start, m_size;
    ULONGLONG m_from = 0;
    DWORD m_loaded = 0;
    BYTE m_bytes[64 * 1024];
};

DWORD CountFreeClusters(HANDLE image, const Volume& v, bool* ok)
{
    ULONGLONG fatBytes = (ULONGLONG)v.fatSectors * v.bytesPerSector;
    ULONGLONG at = ((ULONGLONG)v.firstSector * kImageSectorSize) + (ULONGLONG)v.reserved * v.bytesPerSector;
    std::unique_ptr<FatWindow> fat(new (std::nothrow) FatWindow(image, at, fatBytes));
    *ok = fat != nullptr;
    if (!*ok) return 0;
    bool fat12 = v.clusters <= kMaxFat12Clusters;
    bool fat16 = !fat12 && v.clusters <= kMaxFat16Clusters;
    DWORD width = fat16 || fat12 ? 2 : 4;
    DWORD free = 0;
    for (ULONGLONG n = 2; n < (ULONGLONG)v.clusters + 2; ++n) {
        ULONGLONG offset = fat12 ? n + n / 2 : fat16 ? 2ull * n : 4ull * n;
        if (offset + width > fatBytes) break;
        const BYTE* entry = fat->At(offset, width);
        if (!entry) {
            *ok = false;
            return 0;
        }
        DWORD value;
        if (fat12) value = n & 1 ? Le16(entry) >> 4 : Le16(entry) & 0xFFF;
        else if (fat16) value = Le16(entry);
        else value = Le32(entry) & 0x0FFFFFFF;
        if (value == 0) ++free;
    }
    return free;
}

BOOL Parameters(const Volume& v, void* out, DWORD outSize, DWORD* returned)
{
    if (!out || outSize < kVolumeParametersSize) return Fail(ERROR_INSUFFICIENT_BUFFER);
    BYTE* p = static_cast<BYTE*>(out);
    memset(p, 0, kVolumeParametersSize);
    p[12] = v.boot[21];  // media type: the media descriptor
    memcpy(p + kVolumeParametersBpbOffset, v.boot + kBpbOffset, kVolumeParametersCommonBpbSize);
    if (v.fat32)
        memcpy(p + kVolumeParametersBpbOffset + kVolumeParametersCommonBpbSize, v.boot + kFat32ExtensionOffset,
               kVolumeParametersFat32BpbSize);
    if (returned) *returned = kVolumeParametersSize;
    return TRUE;
}

} // namespace

void CeSetVolumeImage(const wchar_t* folder, const wchar_t* imagePath)
{
    g_images.Set(folder, imagePath);
}

std::wstring CeGetVolumeImage(const wchar_t* folder)
{
    return g_images.Get(folder);
}

void CeResetVolumeDevices()
{
    g_images.Reset();
}

BOOL VolumeDeviceRequest(HANDLE image, DWORD code, void* out, DWORD outSize, DWORD* returned)
{
    if (returned) *returned = 0;
    if (code != IOCTL_DISK_GET_VOLUME_PARAMETERS && code != IOCTL_DISK_GET_FREE_SPACE)
        return Fail(ERROR_NOT_SUPPORTED);
    Volume v;
    if (!Mount(image, &v)) return Fail(ERROR_UNRECOGNIZED_VOLUME);
    if (code == IOCTL_DISK_GET_VOLUME_PARAMETERS) return Parameters(v, out, outSize, returned);
    if (!out || outSize < sizeof(CE_FREE_SPACE)) return Fail(ERROR_INSUFFICIENT_BUFFER);
    bool ok = false;
    CE_FREE_SPACE space = {v.sectorsPerCluster, v.bytesPerSector, CountFreeClusters(image, v, &ok), v.clusters};
    if (!ok) return Fail(ERROR_READ_FAULT);
    memcpy(out, &space, sizeof space);
    if (returned) *returned = sizeof space;
    return TRUE;
}
