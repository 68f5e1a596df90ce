// The ZIP writer: creates an archive, adds files (deflated, or stored for compressed types and level 0) and
// folder entries, and writes the central directory at close.
//
// ZipWriterCreate: the file created anew for writing, not shared, written through the device's file calls (a
//   storage card's room applies); NULL and last error 0x200 when it cannot be. A password is refused
//   (0x10000): the explorer writes no encrypted archives.
// ZipWriterSetLevel: 0 stores every entry, 1-9 deflate at that level (8 and 9 as 9, the "maximum" flag);
//   6 until set.
// ZipWriterAddFile: 0, or the entry is left out and the file cut back to where it began: 0x200 unreadable
//   source, 0x60000 the source gave another size or the progress callback stopped it, 0x6000000 the
//   archive holds 65,535 entries already, 0x7000000 the entry would reach past 4 GB, 0x9000000 its name has
//   more than kZipMaxName characters, 0x400 a failed write (which also blocks further adds with 0x40000).
// ZipWriterClose: writes the directory and the end record once, closes the file and frees the handle.
#pragma once
#include "explorer/storage/ZipFormat.h"

// Told of every chunk read from a source, and once with 0 for a source that holds nothing, so a Cancel is
// seen at every file; FALSE stops that entry.
class CZipProgressCallback {
public:
    virtual ~CZipProgressCallback() = default;
    virtual BOOL OnBytesRead(DWORD count) = 0;
};

ZIPHANDLE* ZipWriterCreate(const wchar_t* path, const char* password);
DWORD ZipWriterSetLevel(ZIPHANDLE* handle, int level);
DWORD ZipWriterSetProgress(ZIPHANDLE* handle, CZipProgressCallback* callback);
// facts: the source's attributes, times and size as the folder walk that found it gave them (the entry
// records these); NULL reads them from the opened source.
DWORD ZipWriterAddFile(ZIPHANDLE* handle, const wchar_t* name, const wchar_t* sourcePath,
                       const WIN32_FILE_ATTRIBUTE_DATA* facts = nullptr);
DWORD ZipWriterAddFolder(ZIPHANDLE* handle, const wchar_t* name);
DWORD ZipWriterClose(ZIPHANDLE* handle);
// The writer side's last result.
DWORD ZipWriterGetLastError();
// The platform's error of the write that failed (0x400) in the last writer call: ERROR_DISK_FULL for a full
// storage card, ERROR_WRITE_FAULT for a write that took fewer bytes without saying why; 0 when that call's
// writes all went through (each call starts afresh).
DWORD ZipWriterGetWriteError();
