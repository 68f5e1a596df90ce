// The FAT boot sector and FSINFO sector as the raw reader takes them (all values little-endian).
//
// Boot sector, common part:
// | offset | size | name            | meaning                                              |
// |--------|------|-----------------|------------------------------------------------------|
// | 0      | 3    | BS_jmpBoot      | EB xx 90 or E9 xx xx                                 |
// | 3      | 8    | BS_OEMName      | text                                                 |
// | 11     | 2    | BPB_BytsPerSec  | 512, 1024, 2048 or 4096                              |
// | 13     | 1    | BPB_SecPerClus  | power of two up to 128                               |
// | 14     | 2    | BPB_RsvdSecCnt  | sectors before the first FAT                         |
// | 16     | 1    | BPB_NumFATs     | number of FAT copies                                 |
// | 17     | 2    | BPB_RootEntCnt  | FAT12/16 root entries; 0 on FAT32                    |
// | 19     | 2    | BPB_TotSec16    | total sectors, 0 when BPB_TotSec32 holds them        |
// | 21     | 1    | BPB_Media       | F0 or F8-FF                                          |
// | 22     | 2    | BPB_FATSz16     | sectors per FAT; 0 on FAT32                          |
// | 24     | 2    | BPB_SecPerTrk   | sectors per track                                    |
// | 26     | 2    | BPB_NumHeads    | heads                                                |
// | 28     | 4    | BPB_HiddSec     | sectors before the volume                            |
// | 32     | 4    | BPB_TotSec32    | total sectors                                        |
// | 510    | 2    | signature       | AA55                                                 |
// FAT12/16 extension:
// | 36     | 1    | BS_DrvNum       | drive number                                         |
// | 37     | 1    | BS_Reserved1    | 0                                                    |
// | 38     | 1    | BS_BootSig      | 29 when the three fields below are present           |
// | 39     | 4    | BS_VolID        | serial number                                        |
// | 43     | 11   | BS_VolLab       | label                                                |
// | 54     | 8    | BS_FilSysType   | "FAT12   ", "FAT16   " or "FAT     "                 |
// FAT32 extension:
// | 36     | 4    | BPB_FATSz32     | sectors per FAT                                      |
// | 40     | 2    | BPB_ExtFlags    | bit 0x80: one active FAT (low four bits); 0x100 compressed |
// | 42     | 2    | BPB_FSVer       | version, major in the high byte                      |
// | 44     | 4    | BPB_RootClus    | first cluster of the root folder                     |
// | 48     | 2    | BPB_FSInfo      | FSINFO sector                                        |
// | 50     | 2    | BPB_BkBootSec   | backup boot sector, 0 or 6                           |
// | 64     | 1    | BS_DrvNum       | drive number                                         |
// | 65     | 1    | BS_Reserved1    | 0                                                    |
// | 66     | 1    | BS_BootSig      | 29 when the three fields below are present           |
// | 67     | 4    | BS_VolID        | serial number                                        |
// | 71     | 11   | BS_VolLab       | label                                                |
// | 82     | 8    | BS_FilSysType   | "FAT32   "                                           |
//
// FSINFO sector:
// | 0      | 4    | FSI_LeadSig     | 41615252                                             |
// | 484    | 4    | FSI_StrucSig    | 61417272                                             |
// | 488    | 4    | FSI_Free_Count  | last known free cluster count                        |
// | 492    | 4    | FSI_Nxt_Free    | where to start looking for free clusters             |
// | 508    | 4    | FSI_TrailSig    | AA550000                                             |
#pragma once
#include <windows.h>

constexpr DWORD kMinSectorSize = 512;

enum BootSectorOffset : size_t {
    kBsJmpBoot = 0,
    kBsOemName = 3,
    kBpbBytsPerSec = 11,
    kBpbSecPerClus = 13,
    kBpbRsvdSecCnt = 14,
    kBpbNumFATs = 16,
    kBpbRootEntCnt = 17,
    kBpbTotSec16 = 19,
    kBpbMedia = 21,
    kBpbFATSz16 = 22,
    kBpbSecPerTrk = 24,
    kBpbNumHeads = 26,
    kBpbHiddSec = 28,
    kBpbTotSec32 = 32,
    kBs16DrvNum = 36,
    kBs16Reserved1 = 37,
    kBs16BootSig = 38,
    kBs16VolID = 39,
    kBs16VolLab = 43,
    kBsFilSysType = 54,
    kBpb32FATSz32 = 36,
    kBpb32ExtFlags = 40,
    kBpb32FSVer = 42,
    kBpb32RootClus = 44,
    kBpb32FSInfo = 48,
    kBpb32BkBootSec = 50,
    kBs32DrvNum = 64,
    kBs32Reserved1 = 65,
    kBs32BootSig = 66,
    kBs32VolID = 67,
    kBs32VolLab = 71,
    kBs32FilSysType = 82,
    kBsSignature = 510,
};

enum FsInfoOffset : size_t {
    kFsiLeadSig = 0,
    kFsiStrucSig = 484,
    kFsiFreeCount = 488,
    kFsiNxtFree = 492,
    kFsiTrailSig = 508,
};

constexpr DWORD kFsiLeadSignature = 0x41615252;
constexpr DWORD kFsiStrucSignature = 0x61417272;
constexpr DWORD kFsiTrailSignature = 0xAA550000;
constexpr WORD kBootSignature = 0xAA55;
constexpr BYTE kExtendedBootSignature = 0x29;

// A valid jump: EB xx 90 or E9 xx xx.
bool HasBootJump(const BYTE* sector);
bool IsValidSectorSize(DWORD bytesPerSector);
bool IsValidSectorsPerCluster(DWORD sectorsPerCluster);
