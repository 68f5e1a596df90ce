// The ZIP layer's handle, result codes and entry description, and the records the writer lays down.
//
// All values little-endian. Local file header (30 bytes, then name and extra field):
// | offset | size | field              | written                                                     |
// |--------|------|--------------------|-------------------------------------------------------------|
// | 0      | 4    | signature          | 0x04034B50                                                  |
// | 4      | 2    | version needed     | 20                                                          |
// | 6      | 2    | flags              | 0x2 level 8-9, 0x4 level 1-2, 0x800 UTF-8 name              |
// | 8      | 2    | method             | 8 deflate, 0 stored                                         |
// | 10     | 2    | time               | hour << 11, minute << 5, second / 2 (local time)            |
// | 12     | 2    | date               | (year - 1980) << 9, month << 5, day                         |
// | 14     | 4    | CRC-32             | of the uncompressed data                                    |
// | 18     | 4    | compressed size    |                                                             |
// | 22     | 4    | uncompressed size  |                                                             |
// | 26     | 2    | name length        |                                                             |
// | 28     | 2    | extra length       | 17                                                          |
// | 30     | 17   | extra "UT"         | id, size 13, flags 7, write, access, creation (Unix seconds) |
//
// Central directory header (46 bytes, then name and extra field):
// | offset | size | field               | written                                              |
// |--------|------|---------------------|------------------------------------------------------|
// | 0      | 4    | signature           | 0x02014B50                                           |
// | 4      | 2    | version made by     | 0x0B17 (host 11, version 2.3)                        |
// | 6      | 2    | version needed      | 20                                                   |
// | 8..24  |      | flags ... sizes     | as in the local header                               |
// | 28     | 2    | name length         |                                                      |
// | 30     | 2    | extra length        | 9: "UT", size 5, flags 7, write time                 |
// | 32     | 2    | comment length      | 0                                                    |
// | 34     | 2    | disk number         | 0                                                    |
// | 36     | 2    | internal attributes | 1 text, 0 binary                                     |
// | 38     | 4    | external attributes | DOS bits low byte, Unix mode high 16 bits            |
// | 42     | 4    | local header offset |                                                      |
//
// End of central directory (22 bytes): 0x06054B50, disk 0, directory disk 0, entries here, entries in
// total (2 bytes each), directory size, directory offset (4 bytes each), comment length 0.
#pragma once
#include <windows.h>

constexpr DWORD kZipLocalSignature = 0x04034B50;
constexpr DWORD kZipCentralSignature = 0x02014B50;
constexpr DWORD kZipEndSignature = 0x06054B50;
constexpr size_t kZipLocalHeaderSize = 30;
constexpr size_t kZipCentralHeaderSize = 46;
constexpr size_t kZipEndRecordSize = 22;
constexpr WORD kZipLocalExtraSize = 17;
constexpr WORD kZipCentralExtraSize = 9;
constexpr WORD kZipVersionMadeBy = 0x0B17;
constexpr WORD kZipVersionNeeded = 20;
constexpr WORD kZipFlagEncrypted = 0x1;
constexpr WORD kZipFlagMaximum = 0x2;
constexpr WORD kZipFlagFast = 0x4;
constexpr WORD kZipFlagUtf8 = 0x800;
// The format's limits without its 64-bit extension.
constexpr DWORD kZipMaxEntries = 0xFFFF;
constexpr ULONGLONG kZipMaxOffset = 0xFFFFFFFFull;
// Longest entry name, in UTF-16 characters (reader and writer count alike), "/" of a folder entry included.
constexpr int kZipMaxName = 260;

// Result codes of both sides; each side keeps its own last one.
enum ZipResult : DWORD {
    eZipOk = 0x0,
    eZipOpenFailed = 0x200,
    eZipWriteFailed = 0x400,
    eZipMoreData = 0x600,
    eZipBadLocalHeader = 0x700,
    eZipBadExtraField = 0x800,
    eZipEncrypted = 0x1000,
    eZipBadArgument = 0x10000,
    eZipTargetTooSmall = 0x30000,
    eZipWriterFailed = 0x40000,
    eZipClosed = 0x50000,
    eZipSourceSize = 0x60000,
    eZipWrongKind = 0x80000,
    eZipAlreadyOpen = 0x1000000,
    eZipCannotSeek = 0x2000000,
    eZipStoredSize = 0x4000000,
    eZipDataError = 0x5000000,
    // Refusals of the writer where the format would wrap: more than 65,535 entries, or an offset or size past 4 GB.
    eZipTooManyEntries = 0x6000000,
    eZipTooLarge = 0x7000000,
    // Reader: an entry compressed with a method other than stored (0) or deflate (8); nothing is read.
    eZipUnsupportedMethod = 0x8000000,
    // The entry's name has more than kZipMaxName characters. Reader: the description holds its first ones;
    // writer: the entry is refused.
    eZipNameTooLong = 0x9000000,
    // Reader: the entry's name cannot be a path on the device: it cleans to nothing (".." or "a/..") or a
    // component holds a character or name the device refuses; the description holds the name.
    eZipBadName = 0xA000000,
};

enum ZipHandleKind : DWORD { eZipReaderKind = 1, eZipWriterKind = 2 };

struct ZIPHANDLE {
    DWORD kind;
    void* object;
};

// One entry as the reader describes it.
struct ZIPITEMINFO {
    int index;  // for index -1: the number of entries
    wchar_t name[kZipMaxName + 1];
    DWORD attributes;
    FILETIME accessTime, creationTime, writeTime;  // UTC
    ULONGLONG compressedSize;
    ULONGLONG size;
};
