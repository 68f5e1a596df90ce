// The recycle bin's on-disk records. An item file is a 12-byte header, a 1112-byte descriptor and the
// recycled file's bytes; a recycled folder holds its descriptor alone in ".fldrdescr.dat". The descriptor
// keeps the device's 560-byte find-data record (the desktop's is 592 bytes), so every field is written and
// read at its own offset, little-endian, never by copying a structure.
#pragma once
#include <windows.h>

constexpr DWORD kRbHeaderSize = 12;
constexpr DWORD kRbDescriptorSize = 1112;
constexpr DWORD kRbItemDataOffset = kRbHeaderSize + kRbDescriptorSize;
constexpr DWORD kRbPathChars = 260;
constexpr wchar_t kRbFolderDescriptorName[] = L".fldrdescr.dat";

enum : BYTE {
    eRbKindFile = 1,
    eRbKindFolder = 2,  // accepted by the header test, never written
};

struct RBITEMHEADER {
    wchar_t magic[5];  // "FVRBF", no terminator
    BYTE kind;
    BYTE reserved;
};

struct RBITEMDESCR {
    DWORD format;       // written as 1
    DWORD reserved[3];  // written as 0; the last two must be 0 for a restore
    // The device's find data: attributes, three times, size, object identifier (kept in dwReserved0) and
    // the name; the desktop-only fields stay zero.
    WIN32_FIND_DATAW findData;
    SYSTEMTIME moved;  // UTC
    wchar_t sourcePath[kRbPathChars];
};

void InitItemHeader(RBITEMHEADER* header);
// Magic "FVRBF" and kind 1 or 2.
BOOL IsValidItemHeader(const RBITEMHEADER& header);
// All zeros but the format word 1 and the time of now.
void InitItemDescriptor(RBITEMDESCR* descriptor);

void EncodeItemHeader(const RBITEMHEADER& header, BYTE out[kRbHeaderSize]);
void DecodeItemHeader(const BYTE in[kRbHeaderSize], RBITEMHEADER* header);
void EncodeItemDescriptor(const RBITEMDESCR& descriptor, BYTE out[kRbDescriptorSize]);
// The name and the source path always end with a terminator, whatever the bytes held.
void DecodeItemDescriptor(const BYTE in[kRbDescriptorSize], RBITEMDESCR* descriptor);

// Exactly 12 or 1112 bytes written or read; FALSE for any error or short count.
BOOL WriteItemHeader(HANDLE file, const RBITEMHEADER& header);
BOOL WriteItemDescriptor(HANDLE file, const RBITEMDESCR& descriptor);
BOOL ReadItemHeader(HANDLE file, RBITEMHEADER* header);
BOOL ReadItemDescriptor(HANDLE file, RBITEMDESCR* descriptor);
// ".fldrdescr.dat" of a folder, created (only when it does not exist yet) or read.
BOOL WriteFolderDescriptor(const wchar_t* folder, const RBITEMDESCR& descriptor);
BOOL ReadFolderDescriptor(const wchar_t* folder, RBITEMDESCR* descriptor);

// The item's data, from the end of its descriptor to the end of the file, is as long as the descriptor's size:
// a cut or lengthened item would restore other bytes than were recycled.
BOOL HoldsRecordedSize(HANDLE item, const RBITEMDESCR& descriptor);

// A name a restore may join to its folder: not empty, no separator or drive colon, not "." or "..".
BOOL IsPlainItemName(const wchar_t* name);
// The descriptor may be restored: a source path of at least two characters and reserved words 2 and 3 zero.
BOOL IsRestorableDescriptor(const RBITEMDESCR& descriptor);
