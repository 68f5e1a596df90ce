// Reading and writing file data as the device's storage answers: a storage card fills up when its image
// has no cluster left (ERROR_DISK_FULL), though its folder lies on the host disk. Handles opened with
// CeCreateFile on a card must be closed with CeCloseHandle.
#pragma once
#include <windows.h>

#include <functional>
#include <string>

BOOL CeReadFile(HANDLE file, void* buffer, DWORD size, DWORD* read, LPOVERLAPPED overlapped);
// A write that does not fit on the card writes what fits and fails with ERROR_DISK_FULL; a growing write to a
// card whose size is unknown (its image gone or empty and never read) writes nothing and fails with
// ERROR_CARD_SIZE_UNKNOWN; a write that would take a card file past FAT's largest file (4 GB less one byte)
// writes nothing and fails with ERROR_FILE_TOO_LARGE (the image could not hold the folder any more).
BOOL CeWriteFile(HANDLE file, const void* buffer, DWORD size, DWORD* written, LPOVERLAPPED overlapped);

// Test hooks, for every file of this process. Writes go on for `bytes` more bytes, then the write that
// passes that point writes up to it and fails with error (ERROR_WRITE_FAULT, ERROR_DISK_FULL, ...); reads
// likewise. Each fault fires once.
void CeFailWritesAfter(ULONGLONG bytes, DWORD error);
void CeFailReadsAfter(ULONGLONG bytes, DWORD error);
// Once writes went `bytes` past this call, the write that passes that point runs action once on its thread
// before it returns (another program acting at a known point of a transfer).
void CeRunAfterWrites(ULONGLONG bytes, std::function<void()> action);
void CeClearFileFaults();
