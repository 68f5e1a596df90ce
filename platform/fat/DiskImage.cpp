// Image files: positioned reads and writes, the partition start and the geometry of the volume they hold.
#include "platform/fat/DiskImage.h"

namespace {

constexpr DWORD kPartitionTableOffset = 446;
constexpr DWORD kPartitionStartOffset = 8;  // within a 16-byte partition entry
constexpr DWORD kSignatureOffset = 510;


bool LooksLikeBootSector(const BYTE* s)
{
    bool jump = (s[0] == 0xEB && s[2] == 0x90) || s[0] == 0xE9;
    WORD bytesPerSector = Le16(s + 11);
    return jump && Le16(s + kSignatureOffset) == 0xAA55 &&
           (bytesPerSector == 512 || bytesPerSector == 1024 || bytesPerSector == 2048 || bytesPerSector == 4096);
}

// Positions the file for the transfer that follows: handed the position with the transfer (OVERLAPPED), a
// read took three times as long under Wine.
BOOL Seek(HANDLE image, ULONGLONG offset)
{
    LARGE_INTEGER to;
    to.QuadPart = (LONGLONG)offset;
    return SetFilePointerEx(image, to, nullptr, FILE_BEGIN);
}

} // namespace

BOOL ReadImageBytes(HANDLE image, ULONGLONG offset, void* buffer, DWORD size)
{
    DWORD got = 0;
    if (!Seek(image, offset) || !ReadFile(image, buffer, size, &got, nullptr)) return FALSE;
    if (got != size) {
        SetLastError(ERROR_SECTOR_NOT_FOUND);
        return FALSE;
    }
    return TRUE;
}

BOOL WriteImageBytes(HANDLE image, ULONGLONG offset, const void* buffer, DWORD size)
{
    DWORD put = 0;
    if (!Seek(image, offset) || !WriteFile(image, buffer, size, &put, nullptr)) return FALSE;
    if (put != size) {
        SetLastError(ERROR_WRITE_FAULT);
        return FALSE;
    }
    return TRUE;
}

DWORD GetImageSectorCount(HANDLE image)
{
    LARGE_INTEGER size;
    if (!GetFileSizeEx(image, &size)) return 0;
    ULONGLONG sectors = (ULONGLONG)size.QuadPart / kImageSectorSize;
    return sectors > 0xFFFFFFFFull ? 0xFFFFFFFF : (DWORD)sectors;
}

BOOL FindImageVolumeStart(HANDLE image, DWORD* firstSector)
{
    BYTE sector[kImageSectorSize];
    if (!ReadImageBytes(image, 0, sector, sizeof sector)) return FALSE;
    if (LooksLikeBootSector(sector)) {
        *firstSector = 0;
        return TRUE;
    }
    if (Le16(sector + kSignatureOffset) != 0xAA55) return FALSE;
    DWORD start = Le32(sector + kPartitionTableOffset + kPartitionStartOffset);
    if (start == 0 || start >= GetImageSectorCount(image)) return FALSE;
    if (!ReadImageBytes(image, (ULONGLONG)start * kImageSectorSize, sector, sizeof sector)) return FALSE;
    if (!LooksLikeBootSector(sector)) return FALSE;
    *firstSector = start;
    return TRUE;
}

namespace {

bool PowerOfTwo(DWORD v) { return v && !(v & (v - 1)); }

} // namespace

BOOL ReadFatImageGeometry(HANDLE image, FatImageGeometry* g)
{
    LARGE_INTEGER size;
    if (!GetFileSizeEx(image, &size) || !FindImageVolumeStart(image, &g->firstSector)) return FALSE;
    g->imageBytes = (ULONGLONG)size.QuadPart;
    if (!ReadImageBytes(image, g->VolumeOffset(), g->boot, sizeof g->boot)) return FALSE;
    const BYTE* b = g->boot;
    g->bytesPerSector = Le16(b + 11);
    g->sectorsPerCluster = b[13];
    g->reserved = Le16(b + 14);
    g->fats = b[16];
    g->rootEntries = Le16(b + 17);
    g->totalSectors = Le16(b + 19) ? Le16(b + 19) : Le32(b + 32);
    g->fatSectors = Le16(b + 22) ? Le16(b + 22) : Le32(b + 36);
    if (g->bytesPerSector < kImageSectorSize || !PowerOfTwo(g->bytesPerSector) || !PowerOfTwo(g->sectorsPerCluster) ||
        g->fats == 0 || g->fats > 2 || g->fatSectors == 0 || g->reserved == 0)
        return FALSE;
    ULONGLONG overhead = (ULONGLONG)g->reserved + (ULONGLONG)g->fats * g->fatSectors + g->RootSectors();
    if (overhead >= g->totalSectors) return FALSE;
    if (g->VolumeOffset() + (ULONGLONG)g->totalSectors * g->bytesPerSector > g->imageBytes) return FALSE;
    g->clusters = (DWORD)((g->totalSectors - overhead) / g->sectorsPerCluster);
    g->bits = g->clusters <= kMaxFat12Clusters ? 12 : g->clusters <= kMaxFat16Clusters ? 16 : 32;
    if ((g->bits == 32) != (Le16(b + 22) == 0)) return FALSE;
    // The FAT must have room for every cluster's entry: 12 bits each on FAT12, the last one's half byte rounded up.
    const ULONGLONG entries = (ULONGLONG)g->clusters + 2;
    const ULONGLONG needed = g->bits == 12 ? (entries * 3 + 1) / 2 : entries * g->bits / 8;
    if (needed > (ULONGLONG)g->fatSectors * g->bytesPerSector || g->clusters == 0) return FALSE;
    // FAT12/16 keep the root in its own area; FAT32 keeps none there and starts the root at a data cluster.
    if (g->bits != 32) return g->rootEntries != 0;
    const DWORD rootCluster = Le32(b + 44);
    return g->rootEntries == 0 && rootCluster >= 2 && rootCluster - 2 < g->clusters;
}
