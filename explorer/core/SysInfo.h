// Device services: keep-awake, special folders, storage sizes, OS version, platform type, device name,
// default sound names.
#pragma once
#include "explorer/core/Settings.h"

class CSysInfo {
public:
    // Resets the system idle timer at most once per 10,000 ms.
    static void KeepDeviceAwake();
    // Kinds: 1 system folder (of "coredll.dll"), 2 documents, 3 program files, 4 Start menu,
    // 5 Start menu programs, 6 start-up; any other gives the empty string.
    static void GetSpecialFolder(CString& path, int kind);
    static DWORD GetStoreSize();
    static ULONGLONG GetStorageCardsSize();
    // Cached; computed once per device and stored as the QWORD "ROMFileSize" (an older DWORD is read too).
    static LONGLONG GetRomFilesSize();
    static LONGLONG GetTotalStorageSize();
    static void GetOSVersion(DWORD& major, DWORD& minor, DWORD& build, CString& servicePack);
    // Forgets the cached version (the next call asks the platform again).
    static void ResetOSVersionCache();
    static CString GetPlatformType();
    // Writes "Ident\Name"; FALSE with the registry's code as last error when the write fails.
    static BOOL SetDeviceName(const wchar_t* name);
    static void InitSoundNames();
    // The default sound names block filled by InitSoundNames.
    static const DWORD& GetDefaultSoundsEnabled();
    static const CString& GetDefaultSoundName(int index);
    // Adds the sizes of ROM files under the folder to the ROM-size cache.
    static void SumRomFiles(const wchar_t* folder, const wchar_t* pattern, BOOL recurse);
    // Forgets the cached ROM size (tests; the registry value stays).
    static void ResetRomFilesSizeCache();
};
