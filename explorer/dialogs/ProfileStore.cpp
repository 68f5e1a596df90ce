// The profile list and the profiles' settings keys.
#include "explorer/dialogs/ProfileStore.h"

#include "explorer/core/AppLog.h"
#include "explorer/core/Cfg.h"
#include "explorer/core/CfgAccess.h"
#include "explorer/core/RegistryHelpers.h"
#include "explorer/resources/ProfileIds.h"

#include <windows.h>

namespace {

const wchar_t kDefaultProfile[] = L"Default";
// The frame switches to the stored profiles by the commands after "Default"'s: a hundred of them.
constexpr DWORD kMaxProfiles = 100;

// "NumProfiles" within what can be switched to; a larger (damaged) count is logged and read as the bound.
DWORD StoredProfileCount()
{
    DWORD count = 0;
    CfgReadAppDword(count, L"NumProfiles", 0);
    if (count <= kMaxProfiles) return count;
    LogWarn(L"NumProfiles is %u: only the first %u profiles are read", count, kMaxProfiles);
    return kMaxProfiles;
}

CString IndexedName(const wchar_t* format, int index)
{
    CString name;
    name.Format(format, index);
    return name;
}

// Moves the settings key of a profile to its new name; a missing key (a profile never used) is no error. A key
// already under the new name belongs to no profile of the list (their names are refused) and is removed first,
// so the renamed profile keeps only its own settings.
BOOL MoveSettingsKey(const CString& from, const CString& to)
{
    CString app = GetAppKeyPath();
    // A change of letter case only: the key already answers to the new name.
    if (from.CompareNoCase(to) == 0) return TRUE;
    DeleteRegKey(app, to, HKEY_LOCAL_MACHINE);
    HKEY source;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, app + L"\\" + from, 0, KEY_READ, &source) != ERROR_SUCCESS) return TRUE;
    HKEY target;
    BOOL moved = RegCreateKeyExW(HKEY_LOCAL_MACHINE, app + L"\\" + to, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &target,
                                 nullptr) == ERROR_SUCCESS;
    if (moved) {
        moved = RegCopyTreeW(source, nullptr, target) == ERROR_SUCCESS;
        RegFlushKey(target);
        RegCloseKey(target);
    }
    RegCloseKey(source);
    return moved && DeleteRegKey(app, from, HKEY_LOCAL_MACHINE);
}

BOOL IsCurrent(const CString& name)
{
    return GetCurrentProfileName().CompareNoCase(name) == 0;
}

// The settings key that the entry at index owns: its name, when that is a name the list would take for it (not
// empty, no backslash, not too long, neither "Default" nor another entry's name); else none. So an entry of a
// damaged list never deletes, moves or shares Default's key, the application key or another profile's.
CString OwnedKey(const std::vector<ProfileEntry>& profiles, int index)
{
    const CString& name = profiles[index].name;
    return CProfileStore::CheckName(profiles, name, index) ? CString() : name;
}

} // namespace

std::vector<ProfileEntry> CProfileStore::Load()
{
    const DWORD count = StoredProfileCount();
    std::vector<ProfileEntry> profiles(count);
    for (DWORD i = 0; i < count; ++i) {
        CfgReadAppString(profiles[i].name, IndexedName(L"ProfName%d", (int)i), L"N/A");
        CfgReadAppString(profiles[i].details, IndexedName(L"ProfDtl%d", (int)i), L"N/A");
    }
    return profiles;
}

void CProfileStore::Save(const std::vector<ProfileEntry>& profiles)
{
    const DWORD before = StoredProfileCount();
    for (size_t i = 0; i < profiles.size(); ++i) {
        CfgWriteAppString(IndexedName(L"ProfName%d", (int)i), profiles[i].name);
        CfgWriteAppString(IndexedName(L"ProfDtl%d", (int)i), profiles[i].details);
    }
    CfgWriteAppDword(L"NumProfiles", (DWORD)profiles.size());
    for (DWORD i = (DWORD)profiles.size(); i < before; ++i) {
        DeleteRegValue(GetAppKeyPath(), IndexedName(L"ProfName%d", (int)i), HKEY_LOCAL_MACHINE);
        DeleteRegValue(GetAppKeyPath(), IndexedName(L"ProfDtl%d", (int)i), HKEY_LOCAL_MACHINE);
    }
}

UINT CProfileStore::CheckName(const std::vector<ProfileEntry>& profiles, const CString& name, int self)
{
    if (name.IsEmpty()) return IDS_PROF_EMPTY_NAME;
    if (name.Find(L'\\') >= 0) return IDS_PROF_BAD_NAME;
    if (name.GetLength() > kMaxProfileName) return IDS_PROF_LONG_NAME;
    if (name.CompareNoCase(kDefaultProfile) == 0) return IDS_PROF_EXISTS;
    for (size_t i = 0; i < profiles.size(); ++i)
        if ((int)i != self && profiles[i].name.CompareNoCase(name) == 0) return IDS_PROF_EXISTS;
    return 0;
}

UINT CProfileStore::Add(const CString& name, const CString& details)
{
    std::vector<ProfileEntry> profiles = Load();
    if (UINT refusal = CheckName(profiles, name, -1)) return refusal;
    // A profile beyond what the list holds would take the last one's place.
    if (profiles.size() >= kMaxProfiles) return IDS_PROF_LIST_FULL;
    profiles.push_back({name, details});
    Save(profiles);
    return 0;
}

UINT CProfileStore::Edit(int index, const CString& name, const CString& details)
{
    std::vector<ProfileEntry> profiles = Load();
    if (index < 0 || index >= (int)profiles.size()) return IDS_PROF_NONE_TEXT;
    if (UINT refusal = CheckName(profiles, name, index)) return refusal;
    const CString key = OwnedKey(profiles, index);
    if (!key.IsEmpty() && !MoveSettingsKey(key, name)) return IDS_PROF_MOVE_FAILED;
    profiles[index] = {name, details};
    Save(profiles);
    // Only the profile in use follows its new name; another edit leaves the current profile alone.
    if (!key.IsEmpty() && IsCurrent(key)) SetCurrentProfile(name);
    return 0;
}

BOOL CProfileStore::Delete(int index, BOOL& wasCurrent)
{
    wasCurrent = FALSE;
    std::vector<ProfileEntry> profiles = Load();
    if (index < 0 || index >= (int)profiles.size()) return FALSE;
    const CString key = OwnedKey(profiles, index);
    if (!key.IsEmpty() && IsCurrent(key)) {
        wasCurrent = TRUE;
        // The settings in memory are Default's from now on, so a later switch saves them into Default.
        LoadProfile(kDefaultProfile);
    }
    profiles.erase(profiles.begin() + index);
    Save(profiles);
    if (!key.IsEmpty()) DeleteRegKey(GetAppKeyPath(), key, HKEY_LOCAL_MACHINE);
    return TRUE;
}

void CProfileStore::SwitchTo(const CString& name)
{
    SaveProfileSettings();
    LoadProfile(name);
}
