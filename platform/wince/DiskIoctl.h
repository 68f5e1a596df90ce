// Block-driver and file-system requests of the device: request codes and the records they exchange.
//
// The records are laid out for the build's own pointer size; callers pass sizeof, never fixed counts.
#pragma once
#include <windows.h>

enum : DWORD {
    DISK_IOCTL_GETINFO = 1,
    DISK_IOCTL_READ = 2,
    DISK_IOCTL_WRITE = 3,
    IOCTL_DISK_DEVICE_INFO = 0x00071800,
    IOCTL_DISK_GETINFO = 0x00071C00,
    IOCTL_DISK_GET_STORAGEID = 0x00071C24,
    IOCTL_DISK_GET_VOLUME_PARAMETERS = 0x00070204,
    IOCTL_DISK_GET_FREE_SPACE = 0x00070208,
};

// Geometry of a raw device.
struct DISK_INFO {
    DWORD di_total_sectors;
    DWORD di_bytes_per_sector;
    DWORD di_cylinders;
    DWORD di_heads;
    DWORD di_sectors;
    DWORD di_flags;
};

enum : DWORD {
    DISK_INFO_FLAG_MBR = 0x1,
    DISK_INFO_FLAG_CHS_UNCERTAIN = 0x2,
    DISK_INFO_FLAG_UNFORMATTED = 0x4,
    DISK_INFO_FLAG_PAGEABLE = 0x8,
    DISK_INFO_FLAG_READONLY = 0x10,
};

// One sector transfer: a run of sectors to or from one buffer.
struct SG_REQ;
typedef DWORD (*PFN_REQDONE)(SG_REQ* request);
struct SG_BUF {
    BYTE* sb_buf;
    DWORD sb_len;
};
struct SG_REQ {
    DWORD sr_start;
    DWORD sr_num_sec;
    DWORD sr_num_sg;
    DWORD sr_status;
    PFN_REQDONE sr_callback;
    SG_BUF sr_sglist[1];
};

// Storage identity: this header, then the manufacturer and serial texts (8-bit, byte pairs swapped) at
// their offsets from the start of the header.
struct STORAGE_IDENTIFICATION {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwManufactureIDOffset;
    DWORD dwSerialNumOffset;
};

enum : DWORD {
    MANUFACTUREID_INVALID = 0x1,
    SERIALNUM_INVALID = 0x2,
};

// Device information; the caller sets cbSize to sizeof(STORAGEDEVICEINFO).
struct STORAGEDEVICEINFO {
    DWORD cbSize;
    wchar_t szProfile[32];
    DWORD dwDeviceClass;
    DWORD dwDeviceType;
    DWORD dwDeviceFlags;
};

enum : DWORD {
    STORAGE_DEVICE_CLASS_BLOCK = 0x1,
    STORAGE_DEVICE_CLASS_MULTIMEDIA = 0x2,
    STORAGE_DEVICE_TYPE_FLASH = 0x2,
    STORAGE_DEVICE_TYPE_REMOVABLE_MEDIA = 0x80000000,
    STORAGE_DEVICE_FLAG_READWRITE = 0x1,
    STORAGE_DEVICE_FLAG_READONLY = 0x2,
};

// Answer of IOCTL_DISK_GET_VOLUME_PARAMETERS: a device parameter block of kVolumeParametersSize bytes
// whose boot-sector parameter block (BPB) starts at byte 13.
//
// | offset | size | meaning                                          |
// |--------|------|--------------------------------------------------|
// | 0      | 1    | special functions                                |
// | 1      | 1    | device type                                      |
// | 4      | 4    | device attributes                                |
// | 8      | 4    | cylinders                                        |
// | 12     | 1    | media type                                       |
// | 13     | 2    | bytes per sector                                 |
// | 15     | 1    | sectors per cluster                              |
// | 16     | 2    | reserved sectors                                 |
// | 18     | 1    | number of FATs                                   |
// | 19     | 2    | root folder entries                              |
// | 21     | 2    | total sectors (16-bit; 0 when the 32-bit is used) |
// | 23     | 1    | media descriptor                                 |
// | 24     | 2    | sectors per FAT (16-bit; 0 on FAT32)             |
// | 26     | 2    | sectors per track                                |
// | 28     | 2    | heads                                            |
// | 30     | 4    | hidden sectors                                   |
// | 34     | 4    | total sectors (32-bit)                           |
// | 38     | 4    | sectors per FAT (32-bit; FAT32 only)             |
// | 42     | 2    | extended flags (FAT32 only)                      |
// | 44     | 2    | file-system version (FAT32 only)                 |
// | 46     | 4    | root folder start cluster (FAT32 only)           |
// | 50     | 2    | FSINFO sector (FAT32 only)                       |
// | 52     | 2    | backup boot sector (FAT32 only)                  |
enum : DWORD {
    kVolumeParametersSize = 360,
    kVolumeParametersBpbOffset = 13,
    kVolumeParametersCommonBpbSize = 25,
    kVolumeParametersFat32BpbSize = 28,
};

// Answer of IOCTL_DISK_GET_FREE_SPACE.
struct CE_FREE_SPACE {
    DWORD sectorsPerCluster;
    DWORD bytesPerSector;
    DWORD freeClusters;
    DWORD usableClusters;
};
