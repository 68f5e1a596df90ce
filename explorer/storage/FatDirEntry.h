// FAT directory entries as the raw reader takes them (32 bytes each, little-endian).
//
// Short entry:
// | offset | size | name             | meaning                                            |
// |--------|------|------------------|----------------------------------------------------|
// | 0      | 11   | DIR_Name         | 8 name + 3 extension bytes, blank-padded; first byte 00 ends the folder, E5 deleted, 05 stands for E5 |
// | 11     | 1    | DIR_Attr         | 01 read-only, 02 hidden, 04 system, 08 label, 10 folder, 20 archive; 0F long name |
// | 12     | 1    | DIR_NTRes        | reserved                                           |
// | 13     | 1    | DIR_CrtTimeTenth | creation time in 10 ms units, 0-199                |
// | 14     | 2    | DIR_CrtTime      | creation time: seconds/2 bits 0-4, minutes 5-10, hours 11-15 |
// | 16     | 2    | DIR_CrtDate      | creation date: day bits 0-4, month 5-8, year-1980 9-15 |
// | 18     | 2    | DIR_LstAccDate   | last access date                                   |
// | 20     | 2    | DIR_FstClusHI    | high word of the first cluster                     |
// | 22     | 2    | DIR_WrtTime      | write time                                         |
// | 24     | 2    | DIR_WrtDate      | write date                                         |
// | 26     | 2    | DIR_FstClusLO    | low word of the first cluster                      |
// | 28     | 4    | DIR_FileSize     | size in bytes                                      |
//
// Long-name entry (precede their short entry, last part first):
// | 0      | 1    | LDIR_Ord         | ordinal in the low six bits; 40 marks the last part |
// | 1      | 10   | LDIR_Name1       | characters 1-5 (UTF-16)                            |
// | 11     | 1    | LDIR_Attr        | 0F                                                 |
// | 12     | 1    | LDIR_Type        | 0                                                  |
// | 13     | 1    | LDIR_Chksum      | checksum of the short entry's 11 name bytes        |
// | 14     | 12   | LDIR_Name2       | characters 6-11                                    |
// | 26     | 2    | LDIR_FstClusLO   | 0                                                  |
// | 28     | 4    | LDIR_Name3       | characters 12-13                                   |
#pragma once
#include <windows.h>

constexpr DWORD kDirEntrySize = 32;
constexpr int kMaxLongNameEntries = 20;  // 20 x 13 characters hold the longest name
constexpr int kMaxLongNameChars = 255;

enum DirEntryOffset : size_t {
    kDirName = 0,
    kDirAttr = 11,
    kDirNTRes = 12,
    kDirCrtTimeTenth = 13,
    kDirCrtTime = 14,
    kDirCrtDate = 16,
    kDirLstAccDate = 18,
    kDirFstClusHI = 20,
    kDirWrtTime = 22,
    kDirWrtDate = 24,
    kDirFstClusLO = 26,
    kDirFileSize = 28,
    kLdirOrd = 0,
    kLdirName1 = 1,
    kLdirAttr = 11,
    kLdirType = 12,
    kLdirChksum = 13,
    kLdirName2 = 14,
    kLdirFstClusLO = 26,
    kLdirName3 = 28,
};

enum : BYTE {
    kDirEndMarker = 0x00,
    kDirDeletedMarker = 0xE5,
    kDirKanjiE5 = 0x05,
    kAttrLongNameMask = 0x0F,
    kLastLongEntry = 0x40,
    kLongOrderMask = 0x3F,
};

enum : DWORD {
    kAttrVolumeLabel = 0x08,
    kAttrDirectory = 0x10,
};
