// Sector access to the image files behind the emulated card devices.
#pragma once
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
