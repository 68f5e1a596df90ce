// Path strings and the texts of the panes' columns.
#include "explorer/panels/ItemTexts.h"

#include "explorer/core/ResourceString.h"
#include "explorer/resources/DialogIds.h"
#include "explorer/resources/ListPaneIds.h"
#include "explorer/storage/ByteSize.h"
#include "explorer/storage/FSUtil.h"
#include "platform/device/DevicePaths.h"

#include <cwchar>

namespace {

constexpr int kLocaleFormatChars = 64;

// All texts are empty until LoadFormatStrings has run, so it must be called before the getters are
// of use.
struct FormatStrings {
    CString notAvailable;
    wchar_t longDate[kLocaleFormatChars] = {};
    wchar_t shortDate[kLocaleFormatChars] = {};
    wchar_t time[kLocaleFormatChars] = {};
};

FormatStrings& Formats()
{
    // One object, built on the first call and kept until the program ends. The getters hand out
    // pointers into it, whose contents change when LoadFormatStrings runs again.
    static FormatStrings formats;
    return formats;
}

} // namespace

void NormalizePath(CString& path)
{
    // The slashes are converted first so that a trailing "/" is caught as well: "/a/" becomes
    // "\a\" and then "\a". The length test keeps the root "\" as it is.
    path.Replace(L"/", L"\\");
    if (path.GetLength() > 1 && path[path.GetLength() - 1] == L'\\') path = path.Left(path.GetLength() - 1);
}

CString GetFileNamePart(const wchar_t* path)
{
    const wchar_t* slash = wcsrchr(path, L'\\');
    // A path without a backslash is returned whole, and one that ends in a backslash gives an
    // empty name.
    return slash ? slash + 1 : path;
}

CString StripExtension(const wchar_t* path)
{
    const wchar_t* dot = wcsrchr(path, L'.');
    // Only the last extension goes: "a.tar.gz" becomes "a.tar".
    return dot ? CString(path).Left((int)(dot - path)) : CString(path);
}

namespace {

bool IsReservedNameChar(wchar_t c)
{
    return c < L' ' || wcschr(L"\\/:*?\"<>|", c) != nullptr;
}

} // namespace

void StripInvalidNameChars(CString& name)
{
    CString kept;
    for (int i = 0; i < name.GetLength(); ++i)
        if (!IsReservedNameChar(name[i])) kept += name[i];
    name = kept;
}

BOOL HoldsReservedNameChar(const wchar_t* name)
{
    // A null or empty name holds no such character and gives FALSE, whereas IsBadItemName rejects
    // both.
    for (; name && *name; ++name)
        if (IsReservedNameChar(*name)) return TRUE;
    return FALSE;
}

BOOL IsBadItemName(const wchar_t* name)
{
    // The null test has to come first, as wcscmp needs a string. "." and ".." are refused because
    // they stand for the folder itself and its parent.
    if (!name || !*name || wcscmp(name, L".") == 0 || wcscmp(name, L"..") == 0) return TRUE;
    return wcspbrk(name, L"\\/") != nullptr;
}

BOOL IsDirectChildOf(const wchar_t* path, const wchar_t* folder)
{
    const wchar_t* last = wcsrchr(path, L'\\');
    if (!last) return FALSE;
    // The root needs its own case because its backslash is also the separator: in "\a" the last
    // one is at position 0, not at the root's length of 1.
    if (wcscmp(folder, L"\\") == 0) return last == path;
    // For "\a\b" in "\a" the last backslash is at 2, the folder's length. "\a\b\c" has it at 4 and
    // fails, and "\x\b" passes this test but not the comparison of the paths. The folder must come
    // without a trailing backslash.
    return last == path + wcslen(folder) && CeIsSameOrInsideDevicePath(path, folder);
}

BOOL IsDirectChildOfFolder(const wchar_t* path, const wchar_t* folder)
{
    CString p = path;
    // A trailing backslash would be taken for the last separator and hide the one before the name.
    if (p.GetLength() > 1 && p[p.GetLength() - 1] == L'\\') p = p.Left(p.GetLength() - 1);
    return IsDirectChildOf(p, folder);
}

CString FormatFileSize(ULONGLONG size)
{
    return FormatByteSize(size, FALSE, TRUE, FALSE);
}

CString GetStorageTypeName(const wchar_t* path)
{
    static const UINT kNames[] = {IDS_TYPE_FILE_FOLDER,    IDS_TYPE_STORAGE_CARD, IDS_TYPE_STORAGE_FAT12,
                                  IDS_TYPE_STORAGE_FAT16,  IDS_TYPE_STORAGE_FAT32, IDS_TYPE_FILE_STORE,
                                  IDS_TYPE_NETWORK};
    // The volume type is the index into kNames, so the table must follow the order of those
    // values; a number outside it gets the text for unknown storage.
    int kind = CFSUtil::GetVolumeType(path);
    return LoadResourceString(kind >= 0 && kind < (int)(sizeof(kNames) / sizeof(kNames[0])) ? kNames[kind]
                                                                                            : IDS_TYPE_UNKNOWN_STORAGE);
}

BOOL IsNetworkVolumeRoot(const wchar_t* path)
{
    // Both tests are needed: a folder inside a network volume is not its own root, and the root of
    // a storage card is not a network volume.
    return CeSameDevicePath(CFSUtil::GetRootFolder(path), path) && CFSUtil::GetVolumeType(path) == eVolumeNetwork;
}

void LoadFormatStrings()
{
    FormatStrings& f = Formats();
    f.notAvailable = LoadResourceString(IDS_DURATION_NA);
    // The length passed is in characters and includes the terminating null.
    GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SLONGDATE, f.longDate, kLocaleFormatChars);
    GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, f.shortDate, kLocaleFormatChars);
    GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STIMEFORMAT, f.time, kLocaleFormatChars);
}

const CString& GetNotAvailableText()
{
    return Formats().notAvailable;
}

const wchar_t* GetLocaleLongDateFormat()
{
    return Formats().longDate;
}

const wchar_t* GetLocaleShortDateFormat()
{
    return Formats().shortDate;
}

const wchar_t* GetLocaleTimeFormat()
{
    return Formats().time;
}
