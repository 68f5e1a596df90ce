// The panes' shared image lists, icon lookups and file-type texts.
#include "explorer/panels/IconProvider.h"

#include "explorer/core/AppLog.h"
#include "explorer/core/PathHelpers.h"
#include "explorer/core/RegistryHelpers.h"
#include "explorer/core/ResourceString.h"
#include "explorer/core/ScreenClass.h"
#include "explorer/panels/IconStrip.h"
#include "explorer/panels/SpecialFolders.h"
#include "explorer/resources/PanelHelperIds.h"
#include "platform/shell/Shortcut.h"

#include <shellapi.h>

#include <map>
#include <memory>
#include <mutex>

namespace {

// The small and large icon resources of the built-in images, in index order.
const struct {
    // The row number is the image index: row 16 must stay the archive icon that eIconZip names, so
    // a new row needs its enum value at the same place. Rows 18 to 20 name one resource yet still
    // take three places, which keeps the registry icons starting at 23.
    UINT small;
    UINT large;
} kBuiltIn[eBuiltInIconCount] = {
    {IDI_PANE_ROOT, IDI_PANE_ROOT_L},
    {IDI_PANE_ROOT_OPEN, IDI_PANE_ROOT_OPEN_L},
    {IDI_PANE_FOLDER, IDI_PANE_FOLDER_L},
    {IDI_PANE_FOLDER_OPEN, IDI_PANE_FOLDER_OPEN_L},
    {IDI_PANE_CARD, IDI_PANE_CARD_L},
    {IDI_PANE_MY_DOCUMENTS, IDI_PANE_MY_DOCUMENTS_L},
    {IDI_PANE_MY_MUSIC, IDI_PANE_MY_MUSIC_L},
    {IDI_PANE_MY_PICTURES, IDI_PANE_MY_PICTURES_L},
    {IDI_PANE_WINDOWS, IDI_PANE_WINDOWS_L},
    {IDI_PANE_MY_VIDEOS, IDI_PANE_MY_VIDEOS_L},
    {IDI_PANE_PROGRAM_FILES, IDI_PANE_PROGRAM_FILES_L},
    {IDI_PANE_APP_DATA, IDI_PANE_APP_DATA_L},
    {IDI_PANE_TEMPLATES, IDI_PANE_TEMPLATES_L},
    {IDI_PANE_PARENT, IDI_PANE_PARENT_L},
    {IDI_PANE_FILE_STORE, IDI_PANE_FILE_STORE_L},
    {IDI_PANE_NETWORK, IDI_PANE_NETWORK_L},
    {IDI_PANE_ZIP, IDI_PANE_ZIP_L},
    {IDI_PANE_ZIP_OPEN, IDI_PANE_ZIP_OPEN_L},
    {IDI_PANE_FILE, IDI_PANE_FILE_L},
    {IDI_PANE_FILE, IDI_PANE_FILE_L},
    {IDI_PANE_FILE, IDI_PANE_FILE_L},
    {IDI_PANE_FILE_LINES, IDI_PANE_FILE_LINES_L},
    {IDI_PANE_FILE_LOCKED, IDI_PANE_FILE_LOCKED_L},
    {IDI_PANE_REG_ROOT, IDI_PANE_REG_ROOT_L},
    {IDI_PANE_REG_KEY, IDI_PANE_REG_KEY_L},
    {IDI_PANE_REG_KEY_OPEN, IDI_PANE_REG_KEY_OPEN_L},
    {IDI_PANE_REG_VALUE, IDI_PANE_REG_VALUE_L},
    {IDI_PANE_REG_DWORD, IDI_PANE_REG_DWORD_L},
    {IDI_PANE_REG_DWORD_BE, IDI_PANE_REG_DWORD_BE_L},
    {IDI_PANE_REG_BINARY, IDI_PANE_REG_BINARY_L},
    {IDI_PANE_REG_RESOURCE_LIST, IDI_PANE_REG_RESOURCE_LIST_L},
    {IDI_PANE_REG_SZ, IDI_PANE_REG_SZ_L},
    {IDI_PANE_REG_EXPAND_SZ, IDI_PANE_REG_EXPAND_SZ_L},
    {IDI_PANE_REG_MULTI_SZ, IDI_PANE_REG_MULTI_SZ_L},
    {IDI_PANE_REG_KEY_LINK, IDI_PANE_REG_KEY_LINK_L},
    {IDI_PANE_REG_VALUE_BLANK, IDI_PANE_REG_VALUE_BLANK_L},
    {IDI_PANE_RECYCLE_BIN, IDI_PANE_RECYCLE_BIN_L},
};

// Shortcuts that lead to shortcuts are followed this deep (as the device's shell opens them).
constexpr int kMaxShortcutDepth = 8;

// Texts known without a registry lookup.
const struct {
    // Written with its dot, since the lookups compare it with what GetExtension yields, as in
    // ".lnk".
    const wchar_t* extension;
    UINT text;
} kKnownTypes[] = {{L".lnk", IDS_TYPE_SHORTCUT},
                   {L".exe", IDS_TYPE_APPLICATION},
                   {L".dll", IDS_TYPE_APP_EXTENSION},
                   {L".zip", IDS_TYPE_ZIP}};

// Keys compared without case, as the device's file system names files.
struct NoCaseLess {
    // The map treats two keys as one when neither is less than the other, so ".ZIP" finds the
    // entry stored as ".zip".
    bool operator()(const CString& a, const CString& b) const { return a.CompareNoCase(b) < 0; }
};

// The caches hold indices into these two lists and mean nothing for other ones, so lists and
// caches are created and dropped together.
struct ProviderState {
    CPanelIconProvider provider;
    CImageList small, large;
    BOOL hiRes = FALSE;
    // Extensions are compared without case, as GetItemKind tells an archive by its extension.
    std::map<CString, int, NoCaseLess> iconByExtension;
    std::map<CString, int, NoCaseLess> iconByPath;    // "%1" types and programs
    std::map<CString, CString, NoCaseLess> typeByExtension;
    CString genericType;
};

// Null while there is no provider: the lookups then answer with a default index or text, and the
// getters with null.
std::unique_ptr<ProviderState> g_state;
// Recursive because the lookups nest: GetFileIconIndex holds it while FileIconIndex calls
// GetRegistryIconIndex, which locks again and may call AddSystemIcon, which locks a third time.
// With a plain mutex the thread would block on itself.
std::recursive_mutex g_lock;

using Guard = std::lock_guard<std::recursive_mutex>;

// Appends the pair to both lists; the index, or 19 when the lists went out of step.
int AppendPair(HICON small, HICON large)
{
    // Both adds run before the results are compared, because an image must have the same index in
    // both lists. The icons stay the caller's to destroy.
    int s = g_state->small.Add(small);
    int l = g_state->large.Add(large);
    // The test for s < 0 is needed as well: two failed adds can return the same negative number,
    // which the comparison alone would accept.
    if (s != l || s < 0) {
        LogCritical(L"Small / Big image list size difference!");
        return eIconFailed;
    }
    return s;
}

// The built-in icons go to each list as one strip.
void AddBuiltInIcons(int smallSize, int largeSize)
{
    ProviderState& s = *g_state;
    UINT small[eBuiltInIconCount] = {}, large[eBuiltInIconCount] = {};
    for (int i = 0; i < eBuiltInIconCount; ++i) {
        small[i] = kBuiltIn[i].small;
        // On a high-resolution screen both lists have the small size, and MakeIconStrip takes only
        // images of exactly the size asked for, so the large strip is built from the small
        // resources too.
        large[i] = s.hiRes ? kBuiltIn[i].small : kBuiltIn[i].large;
    }
    HMODULE module = GetModuleHandleW(nullptr);
    HBITMAP smallStrip = MakeIconStrip(module, small, eBuiltInIconCount, smallSize);
    HBITMAP largeStrip = MakeIconStrip(module, large, eBuiltInIconCount, largeSize);
    // Each strip must land at index 0 of an empty list. Only then does strip place i become image
    // index i, as the fixed enum values require.
    if (s.small.Add(smallStrip, static_cast<HBITMAP>(nullptr)) != 0 ||
        s.large.Add(largeStrip, static_cast<HBITMAP>(nullptr)) != 0)
        LogCritical(L"Small / Big image list size difference!");
    // MakeIconStrip leaves its bitmap to the caller, and either one may be null.
    for (HBITMAP strip : {smallStrip, largeStrip})
        if (strip) DeleteObject(strip);
}

BOOL IsExtension(const CString& extension, const wchar_t* wanted)
{
    return extension.CompareNoCase(wanted) == 0;
}

// A shortcut's target without the quotes around it (and without the arguments after a quoted target).
CString UnquotedTarget(const wchar_t* target)
{
    CString t(target);
    t.Trim();
    if (t.GetLength() >= 1 && t[0] == L'"') {
        // The search starts behind the opening quote. For "\a b.exe" -x the closing quote is at 9,
        // so Mid(1, 8) gives \a b.exe and drops the argument. Without a closing quote everything
        // after the opening one is kept.
        int close = t.Find(L'"', 1);
        return close < 0 ? t.Mid(1) : t.Mid(1, close - 1);
    }
    // An unquoted target is returned whole, spaces and anything after them included, since nothing
    // marks where the path ends.
    return t;
}

// Needs g_lock held and g_state set: it uses the state without testing it. GetFileIconIndex sees
// to both and starts the depth at 0; each followed shortcut adds 1.
int FileIconIndex(const wchar_t* path, int depth)
{
    CString extension;
    GetExtension(path, extension);
    if (extension.IsEmpty()) return eIconDefault;
    if (IsExtension(extension, L".lnk")) {
        wchar_t target[MAX_PATH] = L"";
        // Shortcuts at depths 0 to 7 are read; one met at depth 8 ends the chain with the archive
        // icon. This also stops shortcuts that lead back to themselves.
        if (depth >= kMaxShortcutDepth || !CeSHGetShortcutTarget(path, target, MAX_PATH)) return eIconZip;
        const CString targetPath = UnquotedTarget(target);
        // A shortcut to a folder shows the folder's image, whatever its name looks like.
        const DWORD attributes = GetFileAttributesW(targetPath);
        // When the attributes cannot be read, the target is still treated as a file, so a shortcut
        // to a missing document can show the icon of its type.
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return eIconFolder;
        return FileIconIndex(targetPath, depth + 1);
    }
    // A type with a shared icon is answered here once one of its files has been looked up. Files
    // that carry their own icon are found by path below, and a miss in both maps goes on to the
    // registry.
    auto cached = g_state->iconByExtension.find(extension);
    if (cached != g_state->iconByExtension.end()) return cached->second;
    auto byPath = g_state->iconByPath.find(CString(path));
    if (byPath != g_state->iconByPath.end()) return byPath->second;
    // A result of eIconFailed is not cached, so the next file of such a type reads the registry
    // again.
    return GetRegistryIconIndex(path, extension);
}

} // namespace

CImageList* CPanelIconProvider::GetSmallImageList()
{
    // The pointer leads into g_state and is valid only until DestroyIconProvider or the next
    // CreateIconProvider.
    return g_state ? &g_state->small : nullptr;
}

CImageList* CPanelIconProvider::GetLargeImageList()
{
    return g_state ? &g_state->large : nullptr;
}

int CPanelIconProvider::GetFolderIcon(const wchar_t* path, BOOL open, DWORD flags)
{
    // The folder kind is returned as an image index without conversion, which works because kinds
    // 0 to 15 and the first sixteen built-in icons share their numbers.
    if (flags & eFolderIconSpecial) return GetSpecialFolderKind(path, open);
    return open ? eIconFolderOpen : eIconFolder;
}

int CPanelIconProvider::GetFileIcon(const wchar_t* path)
{
    return GetFileIconIndex(path);
}

BOOL CreateIconProvider()
{
    Guard guard(g_lock);
    // The state has to be in place before AddBuiltInIcons, which reaches the lists through
    // g_state. A state left from an earlier call is deleted here, and pointers into it end with
    // it.
    g_state = std::make_unique<ProviderState>();
    ProviderState& s = *g_state;
    s.hiRes = IsHiResScreen() != 0;
    // High-resolution screens draw the small images in both lists, at the small size.
    const int smallSize = ScaleForDpi(16), largeSize = s.hiRes ? smallSize : ScaleForDpi(32);
    // Both lists start empty with room for 150 images and grow by 10, so the 37 built-in icons
    // leave 113 places before the first growth.
    s.small.Create(smallSize, smallSize, ILC_COLOR32 | ILC_MASK, 150, 10);
    s.large.Create(largeSize, largeSize, ILC_COLOR32 | ILC_MASK, 150, 10);
    // Has to come before any lookup can append, or the built-in icons would not start at index 0.
    AddBuiltInIcons(smallSize, largeSize);
    // Seeding the cache gives archives the built-in icon, since FileIconIndex finds the extension
    // here before it would ask the registry.
    s.iconByExtension[L".zip"] = eIconZip;
    // These texts take precedence over the registry's, because GetFileTypeName searches this map
    // first.
    for (const auto& known : kKnownTypes) s.typeByExtension[known.extension] = LoadResourceString(known.text);
    s.genericType = LoadResourceString(IDS_TYPE_FILE);
    return TRUE;
}

void DestroyIconProvider()
{
    Guard guard(g_lock);
    g_state.reset();
}

CIconProvider* GetIconProvider()
{
    return g_state ? &g_state->provider : nullptr;
}

HIMAGELIST GetPanelSmallImageList()
{
    return g_state ? g_state->small.GetSafeHandle() : nullptr;
}

HIMAGELIST GetPanelLargeImageList()
{
    return g_state ? g_state->large.GetSafeHandle() : nullptr;
}

HIMAGELIST GetPanelImageListOfSize(int pixels)
{
    for (HIMAGELIST list : {GetPanelSmallImageList(), GetPanelLargeImageList()}) {
        int cx = 0, cy = 0;
        // With lists of 16 and 32 pixels, 32 fails on the first list and returns the large one,
        // while 24 matches neither. When both lists have the same width the small one is returned.
        if (list && ImageList_GetIconSize(list, &cx, &cy) && cx == pixels) return list;
    }
    return nullptr;
}

int GetPanelImageCount()
{
    Guard guard(g_lock);
    return g_state ? g_state->small.GetImageCount() : 0;
}

int GetFileIconIndex(const wchar_t* path)
{
    Guard guard(g_lock);
    if (!g_state) return eIconDefault;
    return FileIconIndex(path, 0);
}

int GetZipEntryIconIndex(const wchar_t* name)
{
    Guard guard(g_lock);
    CString extension;
    GetExtension(name, extension);
    // Answered before the caches and the registry: the icon of such a file lies in the file
    // itself, and here there is just an entry's name to go by.
    if (IsExtension(extension, L".exe") || IsExtension(extension, L".ico")) return eIconDefault;
    LogNotice(L"ZipFile: %s, Extension: %s", name, (const wchar_t*)extension);
    if (extension.IsEmpty() || !g_state) return eIconDefault;
    // Unlike FileIconIndex, this neither follows a ".lnk" entry nor searches the cache by path.
    auto cached = g_state->iconByExtension.find(extension);
    if (cached != g_state->iconByExtension.end()) return cached->second;
    return GetRegistryIconIndex(name, extension);
}

int LookupCachedIconIndex(const wchar_t* name)
{
    Guard guard(g_lock);
    CString extension;
    GetExtension(name, extension);
    if (!g_state) return eIconDefault;
    auto cached = g_state->iconByExtension.find(extension);
    // The answer for a name can change over time: 18 until another lookup has cached its
    // extension, then that index.
    return cached == g_state->iconByExtension.end() ? eIconDefault : cached->second;
}

int GetRegistryIconIndex(const wchar_t* path, const wchar_t* extension)
{
    Guard guard(g_lock);
    if (!g_state) return eIconDefault;
    CString typeClass, location;
    // Two steps through HKEY_CLASSES_ROOT: the default value of the extension's key names the
    // class, and the class's DefaultIcon key holds the location.
    if (!ReadRegString(typeClass, extension, L"", HKEY_CLASSES_ROOT) || typeClass.IsEmpty()) return eIconFailed;
    ReadRegString(location, typeClass + L"\\DefaultIcon", L"", HKEY_CLASSES_ROOT);
    if (location.IsEmpty()) return eIconFailed;
    const BOOL ownIcon = location == L"%1";
    CString file = path;
    int number = 0;
    if (!ownIcon) {
        // The last comma separates the number, since the file name may hold commas too:
        // "\a,b.dll,3" gives "\a,b.dll" and 3. A location without a comma counts as failed.
        int comma = location.ReverseFind(L',');
        if (comma < 0) return eIconFailed;
        file = location.Left(comma);
        // A minus sign is kept: ExtractIconExW takes a number from 0 up as a position in the file,
        // and one such as -5 as resource id 5.
        number = _wtoi(location.Mid(comma + 1));
    }
    HICON large = nullptr, small = nullptr;
    int index;
    if (ExtractIconExW(file, number, &large, &small, 1) == 0 || (!large && !small)) {
        // AddSystemIcon appends the images itself, so AppendPair must not run again for this file.
        index = AddSystemIcon(path, extension);
    } else {
        // At least one of the two icons exists here, and it stands in for a missing one so that
        // both lists still grow by one image.
        HICON forSmall = small ? small : large;
        HICON forLarge = g_state->hiRes ? forSmall : (large ? large : small);
        index = AppendPair(forSmall, forLarge);
        // The handles are released through the extracted pair, not through forSmall and forLarge,
        // which may both be the same icon.
        if (small) DestroyIcon(small);
        if (large) DestroyIcon(large);
    }
    // A file's own icon belongs to that file: kept by path, so refills and scrolls reuse it.
    if (index != eIconFailed) {
        if (ownIcon)
            g_state->iconByPath[CString(path)] = index;
        else
            g_state->iconByExtension[CString(extension)] = index;
    }
    return index;
}

int AddSystemIcon(const wchar_t* path, const wchar_t* extension)
{
    Guard guard(g_lock);
    if (!g_state) return eIconDefault;
    // Zeroed so that large.hIcon is null at the end when the second shell call is skipped or
    // fails.
    SHFILEINFOW small = {}, large = {};
    if (!SHGetFileInfoW(path, 0, &small, sizeof(small), SHGFI_SYSICONINDEX | SHGFI_ICON | SHGFI_SMALLICON) ||
        !small.hIcon)
        return eIconFailed;
    // The small icon is required, the large one is not: without it, or on a high-resolution
    // screen, the small icon goes into both lists.
    HICON forLarge = small.hIcon;
    if (!g_state->hiRes && SHGetFileInfoW(path, 0, &large, sizeof(large), SHGFI_SYSICONINDEX | SHGFI_ICON) &&
        large.hIcon)
        forLarge = large.hIcon;
    int index = AppendPair(small.hIcon, forLarge);
    DestroyIcon(small.hIcon);
    if (large.hIcon) DestroyIcon(large.hIcon);
    if (index == eIconFailed) return index;
    // Programs carry their own icons: kept by path, never for the whole type.
    if (CString(extension).CompareNoCase(L".exe") == 0)
        g_state->iconByPath[CString(path)] = index;
    else
        g_state->iconByExtension[CString(extension)] = index;
    return index;
}

void GetFileTypeName(const wchar_t* name, CString& out)
{
    Guard guard(g_lock);
    CString extension;
    GetExtension(name, extension);
    // Without a provider the text is built from the extension alone, with no registry read and
    // nothing cached.
    if (!g_state) {
        out = extension.IsEmpty() ? CString() : extension + L" File";
        return;
    }
    if (extension.IsEmpty()) {
        out = g_state->genericType;
        return;
    }
    auto cached = g_state->typeByExtension.find(extension);
    if (cached != g_state->typeByExtension.end()) {
        out = cached->second;
        return;
    }
    // The fallback is set first and replaced only if both registry reads succeed: extension to
    // class, then class to its text. The fallback is not cached, so an unregistered type is read
    // again for each name.
    out = extension + L" File";
    CString typeClass, text;
    if (ReadRegString(typeClass, extension, L"", HKEY_CLASSES_ROOT) && !typeClass.IsEmpty() &&
        ReadRegString(text, typeClass, L"", HKEY_CLASSES_ROOT)) {
        out = text;
        g_state->typeByExtension[extension] = text;
    }
}
