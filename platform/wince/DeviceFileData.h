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

// Room on the card for the name path in its folder: a new file, or a new folder (its directory cluster
// too). `leaving` names an entry that goes as this one comes (a rename, in the same folder or not; from
// outside the card its data is counted too, less the clusters of a file of path's name it replaces); an entry
// of path's own name is replaced. A FAT12/16 root holds its fixed number of entries; other folders grow by
// clusters. TRUE when the card's image can hold the name, or the path lies on no card; FALSE with
// ERROR_DISK_FULL and nothing spent when it cannot (ERROR_CARD_SIZE_UNKNOWN when the card's size is unknown;
// ERROR_FILE_TOO_LARGE for a file from outside the card past FAT's largest file, 4 GB less one byte, or a
// folder holding one). The clusters it needs are spent from the card's room.
// From then on the room counted holds the name as path spells it, and nothing under `leaving`'s.
BOOL CeCardRoomForName(const wchar_t* path, bool folder, const wchar_t* leaving = nullptr);
// The same for device paths already resolved (CeResolveDevicePath, no trailing backslash): a call that resolved
// its paths at its entry hands them down without another look at the file system.
BOOL CeCardRoomForResolvedName(const std::wstring& path, bool folder, const std::wstring* leaving);

// TRUE when a file of `bytes` may lie at path: on a card at most FAT's largest file (4 GB less one byte), off
// a card any size; else FALSE with ERROR_FILE_TOO_LARGE. A copy asks it before it writes a byte.
BOOL CeCardHoldsFileSize(const wchar_t* path, ULONGLONG bytes);

// The entry at path is about to be deleted: from then on the room counted holds nothing under its name (a
// file another program puts there takes room of its own). Nothing changes for a path on no card.
void CeNoteNameLeaving(const wchar_t* path);
// The card folder at path was removed or renamed away: the card's watch lets go of it and of the folders in it,
// so that a removal takes effect at once (the system removes a folder once no handle holds it) and no watch
// names a folder by a path it left. A rename's new name is judged as another program's change.
void CeNoteFolderGone(const wchar_t* path);

// The open card file is to take the name of `replaced`, a file of the same card, once complete: its writes
// may use the clusters `replaced` holds besides the card's free ones, as those are freed then (a same-size
// replace fits on a full card). Nothing changes for a file or a path on no card.
void CeNoteFileReplaces(HANDLE file, const wchar_t* replaced);

// Called by CeCreateFile and CeCloseHandle: which open files lie on a card.
void CeNoteFileOpened(HANDLE file, const wchar_t* path, DWORD access);
void CeNoteFileClosed(HANDLE file);

// Test hooks, for every file of this process. Writes go on for `bytes` more bytes, then the write that
// passes that point writes up to it and fails with error (ERROR_WRITE_FAULT, ERROR_DISK_FULL, ...); reads
// likewise. Each fault fires once.
void CeFailWritesAfter(ULONGLONG bytes, DWORD error);
void CeFailReadsAfter(ULONGLONG bytes, DWORD error);
// Once writes went `bytes` past this call, the write that passes that point runs action once on its thread
// before it returns (another program acting at a known point of a transfer).
void CeRunAfterWrites(ULONGLONG bytes, std::function<void()> action);
void CeClearFileFaults();
// Whether the room counted for the card that holds path knows of a change in its folder this process did not
// make (the next spend counts again): for a test that waits until another program's change was taken.
bool CeCardCountSeesOthers(const wchar_t* path);
