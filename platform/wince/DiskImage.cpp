// Image files: positioned reads and writes and the partition start of the volume they hold.
#include "platform/wince/DiskImage.h"

namespace {

// Reads and writes an image file at byte offsets and finds the sector where its volume starts.
// FindImageVolumeStart tests sector 0 as a boot sector first, then follows the first partition
// entry and tests the sector it points to.
constexpr DWORD kPartitionTableOffset = 446;
constexpr DWORD kPartitionStartOffset = 8;  // within a 16-byte partition entry
constexpr DWORD kSignatureOffset = 510;


// A partition table sector carries the same 0xAA55 signature, so the jump bytes and a plausible
// sector size are needed to tell the two apart.
bool LooksLikeBootSector(const BYTE* s)
{
    bool jump = (s[0] == 0xEB && s[2] == 0x90) || s[0] == 0xE9;
    WORD bytesPerSector = Le16(s + 11);
    return jump && Le16(s + kSignatureOffset) == 0xAA55 &&
           (bytesPerSector == 512 || bytesPerSector == 1024 || bytesPerSector == 2048 || bytesPerSector == 4096);
}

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
    // ReadFile succeeds with fewer bytes at the end of the file, so a short count must be turned
    // into a failure here.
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
    // A partial last sector is dropped (1000 bytes give 1), and larger counts are capped to fit a
    // DWORD.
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
    // Zero would lead back to sector 0, already rejected; a start at or past the sector count lies
    // outside the image.
    if (start == 0 || start >= GetImageSectorCount(image)) return FALSE;
    if (!ReadImageBytes(image, (ULONGLONG)start * kImageSectorSize, sector, sizeof sector)) return FALSE;
    if (!LooksLikeBootSector(sector)) return FALSE;
    *firstSector = start;
    return TRUE;
}
