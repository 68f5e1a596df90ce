// Settings accessors: one named value under the application key or the current profile's key.
#include "explorer/core/CfgAccess.h"

#include "explorer/core/AppLog.h"
#include "explorer/core/RegistryHelpers.h"
#include "explorer/core/ResourceString.h"
#include "explorer/resources/ExplorerIds.h"

namespace {

// Maps named settings to registry values under one of two keys: a fixed application key, and below
// it a key for the current profile. The public functions choose the key and pass it to the shared
// readers, which fill in the default when the registry read fails. The profile path is built from
// g_currentProfile on each call, so after a profile switch the next read or write already goes to
// the new key, while values loaded earlier stay as they were.
const CString g_appKeyPath = L"Software\\Kessrow\\Ferrovane";
CString g_currentProfile;

CString DefaultProfileName()
{
    CString name = LoadResourceString(IDS_PROFILE_DEFAULT);
    return name.IsEmpty() ? CString(L"Default") : name;
}

BOOL ReadDword(DWORD& value, const CString& path, const wchar_t* name, DWORD defaultValue)
{
    if (ReadRegDword(value, path, name, HKEY_LOCAL_MACHINE)) return TRUE;
    value = defaultValue;
    return FALSE;
}

BOOL ReadString(CString& value, const CString& path, const wchar_t* name, const wchar_t* defaultValue)
{
    CString fallback = defaultValue;  // the default may be the out value itself
    if (ReadRegString(value, path, name, HKEY_LOCAL_MACHINE)) return TRUE;
    value = fallback;
    return FALSE;
}

} // namespace

CString GetAppKeyPath()
{
    return g_appKeyPath;
}

CString GetCurrentProfileName()
{
    return g_currentProfile.IsEmpty() ? DefaultProfileName() : g_currentProfile;
}

const CString& GetCurrentProfileRawName()
{
    // A reference to the live variable: a caller that needs the old name after a switch must copy
    // it first.
    return g_currentProfile;
}

CString GetProfileKeyPath()
{
    return g_appKeyPath + L"\\" + GetCurrentProfileName();
}

void SetCurrentProfileName(const wchar_t* name)
{
    g_currentProfile = name;
}

void SetCurrentProfile(const wchar_t* name)
{
    g_currentProfile = name;
    // Stores the raw name, so the default profile is kept as an empty string and not under its
    // display name.
    CfgWriteAppString(L"CurrentProfile", g_currentProfile);
}

BOOL CfgReadAppDword(DWORD& value, const wchar_t* name, DWORD defaultValue)
{
    return ReadDword(value, g_appKeyPath, name, defaultValue);
}

BOOL CfgWriteAppDword(const wchar_t* name, DWORD value)
{
    return WriteRegDword(value, g_appKeyPath, name, HKEY_LOCAL_MACHINE);
}

BOOL CfgReadAppString(CString& value, const wchar_t* name, const wchar_t* defaultValue)
{
    return ReadString(value, g_appKeyPath, name, defaultValue);
}

BOOL CfgWriteAppString(const wchar_t* name, const wchar_t* value)
{
    return WriteRegString(value, g_appKeyPath, name, HKEY_LOCAL_MACHINE);
}

BOOL CfgReadDword(DWORD& value, const wchar_t* name, DWORD defaultValue)
{
    return ReadDword(value, GetProfileKeyPath(), name, defaultValue);
}

BOOL CfgReadDwordIn(DWORD& value, const wchar_t* name, DWORD defaultValue, DWORD least, DWORD most)
{
    // Read into a local first, so the caller's variable never holds an out-of-range number. Both
    // bounds are allowed: with 0 to 65,536 and default 4,096, a stored 65,536 is kept and 100,000
    // becomes 4,096. The default itself is not checked, so callers must pass one in range.
    DWORD stored = 0;
    if (!CfgReadDword(stored, name, defaultValue)) {
        value = stored;
        return FALSE;
    }
    if (stored >= least && stored <= most) {
        value = stored;
        return TRUE;
    }
    LogWarn(L"Profile value \"%s\" = %u is out of range (%u to %u); %u is used", name, stored, least, most, defaultValue);
    value = defaultValue;
    return FALSE;
}

BOOL CfgWriteDword(const wchar_t* name, DWORD value)
{
    return WriteRegDword(value, GetProfileKeyPath(), name, HKEY_LOCAL_MACHINE);
}

BOOL CfgReadString(CString& value, const wchar_t* name, const wchar_t* defaultValue)
{
    return ReadString(value, GetProfileKeyPath(), name, defaultValue);
}

BOOL CfgWriteString(const wchar_t* name, const wchar_t* value)
{
    return WriteRegString(value, GetProfileKeyPath(), name, HKEY_LOCAL_MACHINE);
}
