// Sector access to the image files behind the emulated card devices, and the FAT volume an image holds.
//
// Boot-sector fields read here (offsets in the volume's first sector, little-endian):
// | offset | size | meaning                                     |
// |--------|------|---------------------------------------------|
// | 11     | 25   | BPB common to FAT12/16/32                   |
// | 11     | 2    | bytes per sector                            |
// | 13     | 1    | sectors per cluster                         |
// | 14     | 2    | reserved sectors                            |
// | 16     | 1    | number of FATs                              |
// | 17     | 2    | root entries                                |
// | 19     | 2    | total sectors (16-bit)                      |
// | 21     | 1    | media descriptor                            |
// | 22     | 2    | sectors per FAT (16-bit; 0 on FAT32)        |
// | 32     | 4    | total sectors (32-bit)                      |
// | 36     | 28   | FAT32 BPB extension                         |
// | 36     | 4    | sectors per FAT (32-bit)                    |
// | 44     | 4    | root cluster (FAT32)                        |
// | 43/71  | 11   | volume label (FAT12/16 / FAT32)             |
#pragma once
#include "platform/fat/FatLayout.h"

#include <windows.h>

constexpr DWORD kImageSectorSize = 512;

// Little-endian fields of the sectors.
inline WORD Le16(const BYTE* p) { return (WORD)(p[0] | (p[1] << 8)); }
inline DWORD Le32(const BYTE* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | ((DWORD)p[3] << 24); }

// Reads or writes size bytes at a byte offset; FALSE (with the last error set) on failure or short transfer.
BOOL ReadImageBytes(HANDLE image, ULONGLONG offset, void* buffer, DWORD size);
BOOL WriteImageBytes(HANDLE image, ULONGLONG offset, const void* buffer, DWORD size);
// Number of whole sectors in the image; 0 when it cannot be told.
DWORD GetImageSectorCount(HANDLE image);
// Sector number where the file system starts: 0 when sector 0 holds a boot sector, else the start of the
// first partition of a partition table; FALSE when neither is there.
BOOL FindImageVolumeStart(HANDLE image, DWORD* firstSector);

// The most clusters a FAT12 and a FAT16 volume have; a volume's cluster count alone tells its FAT type.
constexpr DWORD kMaxFat12Clusters = 4084;
constexpr DWORD kMaxFat16Clusters = 65524;

// The FAT volume in an image, as the volume devices answer for it and the image builder writes it.
struct FatImageGeometry {
    DWORD firstSector = 0;  // in 512-byte image sectors
    BYTE boot[kImageSectorSize] = {};
    DWORD bytesPerSector = 0, sectorsPerCluster = 0, reserved = 0, fats = 0, fatSectors = 0;
    DWORD rootEntries = 0, totalSectors = 0, clusters = 0;
    int bits = 0;  // 12, 16 or 32, told by the number of clusters
    ULONGLONG imageBytes = 0;

    DWORD ClusterBytes() const { return bytesPerSector * sectorsPerCluster; }
    ULONGLONG VolumeOffset() const { return (ULONGLONG)firstSector * kImageSectorSize; }
    ULONGLONG FatOffset(DWORD copy) const
    {
        return VolumeOffset() + ((ULONGLONG)reserved + (ULONGLONG)copy * fatSectors) * bytesPerSector;
    }
    ULONGLONG RootOffset() const { return FatOffset(fats); }
    DWORD RootSectors() const { return (rootEntries * kFatEntrySize + bytesPerSector - 1) / bytesPerSector; }
    ULONGLONG ClusterOffset(DWORD cluster) const
    {
        return RootOffset() + (ULONGLONG)RootSectors() * bytesPerSector + (ULONGLONG)(cluster - 2) * ClusterBytes();
    }
    const char* Label() const { return (const char*)boot + (bits == 32 ? 71 : 43); }
};
// Reads the volume's boot sector; FALSE for any value a driver could not mount: sizes that are no power of
// two, no reserved sector or FAT, a volume past the end of its image, a FAT too small for its clusters, or a
// FAT32 layout (16-bit FAT size 0) whose cluster count makes it FAT12 or FAT16, and the other way round, a
// FAT12/16 root of no entries, or a FAT32 volume with root entries or a root cluster outside its clusters.
BOOL ReadFatImageGeometry(HANDLE image, FatImageGeometry* geometry);
