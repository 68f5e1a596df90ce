// Settings accessors: one named value under the application key or the current profile's key.
#include "explorer/core/CfgAccess.h"

#include "explorer/core/AppLog.h"
#include "explorer/core/RegistryHelpers.h"
#include "explorer/core/ResourceString.h"
#include "explorer/resources/ExplorerIds.h"

#include <map>
#include <string>
#include <vector>

namespace {

const CString g_appKeyPath = L"Software\\Kessrow\\Ferrovane";
CString g_currentProfile;

CString DefaultProfileName()
{
    CString name = LoadResourceString(IDS_PROFILE_DEFAULT);
    return name.IsEmpty() ? CString(L"Default") : name;
}

// Values stored but not used as stored (another type, a number out of its range, text after a null character),
// by key path and name: the value read in their place and the stored type and bytes. A save leaves such a value
// as it is while the setting still holds what was read and the store still holds those bytes, so a setting
// nobody changed is not rewritten; a change is written.
template <class Value>
struct Unused {
    Value read;
    DWORD type;
    std::vector<BYTE> data;
};
std::map<std::wstring, Unused<DWORD>> g_unusedDwords;
std::map<std::wstring, Unused<std::wstring>> g_unusedStrings;

std::wstring StoredName(const CString& path, const wchar_t* name)
{
    std::wstring key = path.GetString();
    key += L'\0';
    key += name;
    return key;
}

template <class Value>
void NoteRead(std::map<std::wstring, Unused<Value>>& unused, const CString& path, const wchar_t* name,
              BOOL usedAsStored, const Value& read)
{
    const std::wstring key = StoredName(path, name);
    Unused<Value> stored = {read, 0, {}};
    if (usedAsStored || !ReadRegValue(path, name, HKEY_LOCAL_MACHINE, stored.type, stored.data))
        unused.erase(key);
    else
        unused[key] = stored;
}

// TRUE when the stored value is to stay: it was not used as stored, the setting still holds what was read, and
// the value is stored as it was then.
template <class Value>
BOOL KeepStored(std::map<std::wstring, Unused<Value>>& unused, const CString& path, const wchar_t* name,
                const Value& value)
{
    auto found = unused.find(StoredName(path, name));
    if (found == unused.end()) return FALSE;
    DWORD type = 0;
    std::vector<BYTE> data;
    if (found->second.read == value && ReadRegValue(path, name, HKEY_LOCAL_MACHINE, type, data) &&
        type == found->second.type && data == found->second.data)
        return TRUE;
    unused.erase(found);
    return FALSE;
}

BOOL ReadDword(DWORD& value, const CString& path, const wchar_t* name, DWORD defaultValue)
{
    const BOOL read = ReadRegDword(value, path, name, HKEY_LOCAL_MACHINE);
    if (!read) value = defaultValue;
    NoteRead(g_unusedDwords, path, name, read, value);
    return read;
}

BOOL WriteDword(const CString& path, const wchar_t* name, DWORD value)
{
    if (KeepStored(g_unusedDwords, path, name, value)) return TRUE;
    return WriteRegDword(value, path, name, HKEY_LOCAL_MACHINE);
}

// A REG_SZ value reads up to its first null character.
BOOL ReadString(CString& value, const CString& path, const wchar_t* name, const wchar_t* defaultValue)
{
    CString fallback = defaultValue;  // the default may be the out value itself
    DWORD type = 0;
    std::vector<BYTE> data;
    const BOOL stored = ReadRegValue(path, name, HKEY_LOCAL_MACHINE, type, data);
    const BOOL read = stored && type == REG_SZ;
    BOOL asStored = !stored;
    if (read) {
        const auto* chars = reinterpret_cast<const wchar_t*>(data.data());
        const size_t count = data.size() / sizeof(wchar_t);
        size_t length = 0;
        while (length < count && chars[length] != L'\0') ++length;
        value = length ? CString(chars, (int)length) : CString();
        // As stored: the text and its terminator, nothing more.
        asStored = data.size() == (length + 1) * sizeof(wchar_t);
    } else {
        value = fallback;
    }
    NoteRead(g_unusedStrings, path, name, asStored, std::wstring(value.GetString()));
    return read;
}

BOOL WriteString(const CString& path, const wchar_t* name, const wchar_t* value)
{
    if (KeepStored(g_unusedStrings, path, name, std::wstring(value ? value : L""))) return TRUE;
    return WriteRegString(value, path, name, HKEY_LOCAL_MACHINE);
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
    CfgWriteAppString(L"CurrentProfile", g_currentProfile);
}

BOOL CfgReadAppDword(DWORD& value, const wchar_t* name, DWORD defaultValue)
{
    return ReadDword(value, g_appKeyPath, name, defaultValue);
}

BOOL CfgWriteAppDword(const wchar_t* name, DWORD value)
{
    return WriteDword(g_appKeyPath, name, value);
}

BOOL CfgReadAppString(CString& value, const wchar_t* name, const wchar_t* defaultValue)
{
    return ReadString(value, g_appKeyPath, name, defaultValue);
}

BOOL CfgWriteAppString(const wchar_t* name, const wchar_t* value)
{
    return WriteString(g_appKeyPath, name, value);
}

BOOL CfgReadDword(DWORD& value, const wchar_t* name, DWORD defaultValue)
{
    return ReadDword(value, GetProfileKeyPath(), name, defaultValue);
}

BOOL CfgReadDwordIn(DWORD& value, const wchar_t* name, DWORD defaultValue, DWORD least, DWORD most)
{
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
    NoteRead(g_unusedDwords, GetProfileKeyPath(), name, FALSE, value);
    return FALSE;
}

BOOL CfgWriteDword(const wchar_t* name, DWORD value)
{
    return WriteDword(GetProfileKeyPath(), name, value);
}

BOOL CfgReadString(CString& value, const wchar_t* name, const wchar_t* defaultValue)
{
    return ReadString(value, GetProfileKeyPath(), name, defaultValue);
}

BOOL CfgWriteString(const wchar_t* name, const wchar_t* value)
{
    return WriteString(GetProfileKeyPath(), name, value);
}
