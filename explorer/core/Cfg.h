// Loading and saving the settings blocks, the profile start-up, and device-related settings services.
#pragma once
#include "explorer/core/Settings.h"

class CCfg {
public:
    // Storage-identity switches (application key), then ClearType and the global values (profile key).
    static void LoadSettings();
    // ClearType, log, cache, folder-walk, progress-bar, button and sound values (profile key).
    static void SaveSettings();
    // Writes the executable's path as HKEY_LOCAL_MACHINE "Software\Kessrow" "FERROVANE_APP".
    static void RegisterAppPath();
    // Warns once (remembered answer 3) when the OS is older than the one this build needs.
    static void VerifyBuildVersion();
    static CString GetOEMInfo();
    static CString GetDeviceName();
    static BOOL HasStartShortcut();
    static BOOL CreateStartShortcut();
};

// The platform name of a version v = major x 100 + minor ("Windows Mobile 5", ...).
CString GetPlatformNameForVersion(DWORD version, const CString& platformType);

BOOL LoadCurrentProfile();
void SetProfileDefaults();
void LoadProfileSettings();
// Makes `name` the current profile and loads its settings over the defaults, so a value its key lacks is the
// default and never the previous profile's.
void LoadProfile(const wchar_t* name);
void SaveProfileSettings();
void SaveSplitterPosition();

CString GetListDisplayName(const wchar_t* name);
CString GetTreeDisplayName(const wchar_t* name);
// The name a file takes when its shown name is edited to `typed`: the extension the display hides is kept.
CString GetListEditedName(const wchar_t* name, const wchar_t* typed);
CString GetTreeEditedName(const wchar_t* name, const wchar_t* typed);
