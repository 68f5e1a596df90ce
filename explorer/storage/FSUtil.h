// CFSUtil: the table of mounted storage volumes, their pairing with raw devices, path tests and the
// file-system folder walker.
#pragma once
#include "explorer/storage/DskInfo.h"
#include "explorer/storage/FatInfo.h"
#include "explorer/storage/FSEnumSink.h"
#include "platform/classlib/CArray.h"

enum VolumeKind : int {
    eVolumeNone = 0,
    eVolumeRawUnknownFAT = 1,
    eVolumeFAT12 = 2,
    eVolumeFAT16 = 3,
    eVolumeFAT32 = 4,
    eVolumeFileStore = 5,
    eVolumeNetwork = 6,
    eVolumeUnknown = 7,
};

class CFSUtil {
public:
    // Life cycle; all return TRUE.
    static BOOL Initialize();
    static BOOL Refresh();
    static BOOL Finalize();
    static BOOL ReleaseMemory();

    // Lists the card folders at the root and fills their records.
    static void EnumerateFlashVolumes();
    // Fills one record from the volume device at the path ("\Storage Card\VOL:"); FALSE when it failed.
    static BOOL GetFATInfo(const wchar_t* devicePath, FATINFO* record);
    static void MapDRV2VOL();

    static int GetVolumeCount();
    static FATINFO* GetVolumeFI(int index);
    static FATINFO* FindVolumeFI(const wchar_t* volumeName);
    static DSKINFO* GetVolumeRawDevice(const wchar_t* folderName);
    static DSKINFO* FindRawResource(const wchar_t* deviceName);
    static int GetVolumeType(const wchar_t* path);

    static CString GetRootFolder(const wchar_t* path);
    static BOOL IsPathUnder(const wchar_t* path, const wchar_t* folder, BOOL prefix);
    static BOOL IsOnStorageVolume(const wchar_t* path);
    static DWORD GetPathAttributes(const wchar_t* path);
    static BOOL MatchWildcard(const wchar_t* name, const wchar_t* mask);

    // FALSE only when the sink is NULL.
    static BOOL EnumFS(const wchar_t* folder, const wchar_t* mask, CFSEnumSink* sink, BOOL recursive);
};

// Pairs devices and volumes by size (each device with the closest volume within a tenth) and logs the
// pairs; indexes that name no record are reset to -1.
void PairDevicesWithVolumes(const CArray<DSKINFO*>& devices, const CArray<FATINFO*>& volumes);
