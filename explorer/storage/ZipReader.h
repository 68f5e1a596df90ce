// The ZIP reader facade: one handle per open archive, entry descriptions and entry data in chunks.
//
// ZipReaderOpen: the archive opened shared for reading (others may read it meanwhile); NULL and last error
//   0x200 when it cannot be opened, holds no ZIP directory, claims more entries than its directory can hold
//   (46 bytes at least each), or has entries whose bytes overlap (records pointing at shared data).
// ZipReaderGetItem: index -1 gives the entry count in info.index; names come cleaned (CleanZipEntryName), so
//   none can leave the extraction folder; times from the "UT" field where the archive has one, else from the
//   DOS fields taken as local time; sizes of 64 bits. 0x9000000: the name is longer than kZipMaxName (info
//   holds its start); 0xA000000: the name cleans to nothing or cannot be a path on the device
//   (IsCreatableZipName), info holds it. The data of both can still be read.
// ZipReaderUnzipItem: the next chunk of an entry's data; *read receives the bytes placed in the buffer.
//   0 ends the entry after its CRC-32 was found right, 0x600 means more follows, 0x1000 an encrypted entry
//   and 0x8000000 one of another compression method than stored or deflate (nothing is read of either),
//   0x5000000 damaged data, data ending before the entry's stated size or a wrong CRC-32, 0x10000 a bad index.
// ZipReaderClose: closes the archive and frees the handle; returns the reader's last error.
#pragma once
#include "explorer/storage/ZipFormat.h"

ZIPHANDLE* ZipReaderOpen(const wchar_t* path, const char* password);
DWORD ZipReaderGetItem(ZIPHANDLE* handle, int index, ZIPITEMINFO* info);
DWORD ZipReaderUnzipItem(ZIPHANDLE* handle, int index, void* buffer, DWORD bufferSize, DWORD* read);
DWORD ZipReaderClose(ZIPHANDLE* handle);
BOOL IsZipReader(const ZIPHANDLE* handle);
// The reader side's last result.
DWORD ZipReaderGetLastError();
// Closes a handle of either kind (the writer's close writes its directory).
DWORD ZipCloseHandle(ZIPHANDLE* handle);
