// CDsk: the raw block devices of the storage cards, their identity and geometry, and raw sector transfer.
#pragma once
#include "explorer/storage/DskInfo.h"
#include "platform/wince/DiskIoctl.h"

constexpr DWORD kStorageIdBufferSize = 1040;

class CDsk {
public:
    // Life cycle; all return TRUE.
    static BOOL Initialize();
    static BOOL Refresh();
    static BOOL Finalize();
    static BOOL ReleaseMemory();

    // Probes "DSK", "SDM", "SMC", "HSD", "SDC" 0-9; returns the number of cards listed.
    static int EnumerateFlashDisks();
    static int EnumerateFlashDiskPrefix(const wchar_t* prefix);
    static int GetCardCount();
    // NULL for an empty list or an index outside it.
    static DSKINFO* GetCardDI(int index);

    // One bound device for the whole program; a handle or NULL.
    static HANDLE Bind(const wchar_t* name);
    static HANDLE Probe(const wchar_t* name);
    // Closes the handle (the bound handle when NULL); the bound handle becomes NULL either way.
    static BOOL Unbind(HANDLE handle);
    static HANDLE GetBoundHandle();
    static DWORD GetLastBindError();

    static BOOL ReadSectors(HANDLE handle, DWORD firstSector, DWORD count, DWORD bytesPerSector, void* buffer);
    // Writes data (whole 32-bit words) or the repeated pattern; elapsed milliseconds (at least 1), 0 on failure.
    static DWORD WritePattern(HANDLE handle, DWORD firstSector, DWORD count, DWORD bytesPerSector, const void* data,
                              DWORD pattern);

    // Device queries: each binds the named device, asks, and unbinds.
    static BOOL GetStorageID(const wchar_t* name, BYTE* buffer, DSKINFO* record);
    static BOOL GetStorageDeviceInfo(const wchar_t* name, DSKINFO* record);
    static BOOL GetDiskInfo(const wchar_t* name, DISK_INFO* diskInfo, DSKINFO* record);

    // Card type, manufacturer and detail texts from the serial number and manufacturer id.
    static void DecodeStorageID(DSKINFO* record);
    // Manufacturer name, code and card type from the manufacturer id.
    static void GetManufacturer(DSKINFO* record);
    static CString GetCardTypeName(int type, BOOL shortName);
    static CString GetDetails();
    static CString FormatVolumeFlags(DWORD value);
};
