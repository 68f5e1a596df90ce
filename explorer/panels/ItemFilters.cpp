// Visibility filters and item kinds of directory entries.
#include "explorer/panels/ItemFilters.h"

#include "explorer/core/Settings.h"
#include "explorer/storage/FatFindData.h"
#include "platform/wince/DeviceFind.h"

#include <cwchar>

namespace {

// Each field is nonzero when entries with that attribute may be shown. ListRules and TreeRules
// fill the fields by position, so a change of order here must be made there too.
struct ShowRules {
    DWORD folders, system, hidden, rom, readOnly;
};

// FALSE when one of the attribute rules hides the entry; rom is ignored when 0 is passed for inRomBit.
BOOL PassesRules(DWORD attributes, const ShowRules& rules, DWORD inRomBit)
{
    // An entry must pass the rule of every attribute it has: one that is both hidden and system
    // stays out if only hidden entries are shown.
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) && !rules.folders) return FALSE;
    if ((attributes & FILE_ATTRIBUTE_SYSTEM) && !rules.system) return FALSE;
    if ((attributes & FILE_ATTRIBUTE_HIDDEN) && !rules.hidden) return FALSE;
    if ((attributes & inRomBit) && !rules.rom) return FALSE;
    if ((attributes & FILE_ATTRIBUTE_READONLY) && !rules.readOnly) return FALSE;
    return TRUE;
}

ShowRules ListRules()
{
    const ProfileSettings& s = GetProfileSettings();
    return {s.m_bListShowFolders, s.m_bListShowSystem, s.m_bListShowHidden, s.m_bListShowInRom, s.m_bListShowRO};
}

// The tree's rules; folders always pass, files are decided before.
ShowRules TreeRules()
{
    const ProfileSettings& s = GetProfileSettings();
    return {TRUE, s.m_bTreeShowSystem, s.m_bTreeShowHidden, s.m_bTreeShowInRom, s.m_bTreeShowRO};
}

// Raw FAT entries the panes never show: volume labels (0x8) and entries with bit 0x40.
constexpr DWORD kFatVolumeLabel = 0x8;

bool IsHiddenFatEntry(DWORD attributes)
{
    // Tested apart from the rules because no profile option brings these entries back: 0x28 has
    // bit 0x8 set and is dropped whatever the settings.
    return (attributes & (kFatVolumeLabel | 0x40)) != 0;
}

} // namespace

BOOL IsVisibleInList(const WIN32_FIND_DATAW& entry)
{
    return PassesRules(entry.dwFileAttributes, ListRules(), CE_FILE_ATTRIBUTE_INROM);
}

BOOL IsVisibleInListFAT(const FATFINDDATA& entry)
{
    if (IsHiddenFatEntry(entry.dwAttributes)) return FALSE;
    return PassesRules(entry.dwAttributes, ListRules(), 0);
}

BOOL IsVisibleInTree(const WIN32_FIND_DATAW& entry)
{
    const ProfileSettings& s = GetProfileSettings();
    if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        // With this option on, an archive is accepted at once, before the file option and the
        // attribute rules, so it shows in the tree even when other files do not.
        if (s.m_bTreeShowZipFolder && GetExtensionClass(entry.cFileName) == 2) return TRUE;
        // Archives also come here when their own option is off, and then count as plain files.
        if (!s.m_bTreeShowFiles) return FALSE;
    }
    return PassesRules(entry.dwFileAttributes, TreeRules(), CE_FILE_ATTRIBUTE_INROM);
}

BOOL IsVisibleInTreeFAT(const FATFINDDATA& entry)
{
    if (IsHiddenFatEntry(entry.dwAttributes)) return FALSE;
    // Raw FAT entries get no exception for archives: a ".zip" file needs the file option like any
    // other.
    if (!(entry.dwAttributes & FILE_ATTRIBUTE_DIRECTORY) && !GetProfileSettings().m_bTreeShowFiles) return FALSE;
    return PassesRules(entry.dwAttributes, TreeRules(), 0);
}

int GetExtensionClass(const wchar_t* name)
{
    // The last dot decides: "a.tar.zip" gives 2, "zip" gives 0. In a whole path a folder's dot
    // counts too, so "\a.b\c" gives 1 rather than 0, which makes no difference to callers that
    // test for 2.
    const wchar_t* dot = name ? wcsrchr(name, L'.') : nullptr;
    if (!dot) return 0;
    return _wcsicmp(dot, L".zip") == 0 ? 2 : 1;
}

ItemKind GetItemKind(DWORD attributes, const wchar_t* name)
{
    // The attribute is tested before the name, so a folder called "x.zip" stays a folder.
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return eItemFolder;
    return GetExtensionClass(name) == 2 ? eItemZip : eItemFile;
}

ItemKind GetItemKindFromFindData(const WIN32_FIND_DATAW& entry)
{
    return GetItemKind(entry.dwFileAttributes, entry.cFileName);
}

ItemKind GetItemKindFromFATEntry(const FATFINDDATA& entry)
{
    return GetItemKind(entry.dwAttributes, entry.strLongName);
}

BOOL IsPathVisibleInTree(const wchar_t* path)
{
    WIN32_FIND_DATAW entry;
    HANDLE search = CeFindFirstFile(path, &entry);
    if (search == INVALID_HANDLE_VALUE) return FALSE;
    // The search is needed just for its first result, which is already copied into entry, so the
    // handle can be closed before the filter runs.
    CeFindClose(search);
    return IsVisibleInTree(entry);
}

int GetPathKind(const wchar_t* path)
{
    DWORD attributes = CeGetFileAttributes(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) return eItemNone;
    return GetItemKind(attributes, path);
}

int CompareFileTime64(const FILETIME& a, const FILETIME& b)
{
    // The high half is widened before the shift, as shifting a 32-bit value by 32 is undefined.
    // High 1 with low 0 thus ranks after high 0 with low 0xFFFFFFFF.
    ULONGLONG x = ((ULONGLONG)a.dwHighDateTime << 32) | a.dwLowDateTime;
    ULONGLONG y = ((ULONGLONG)b.dwHighDateTime << 32) | b.dwLowDateTime;
    // Compared instead of subtracted: a 64-bit unsigned difference would wrap below zero and does
    // not fit an int.
    return x < y ? -1 : (x > y ? 1 : 0);
}
