// The profile block: defaults, load with its validated values, save, current profile at start-up.
#include "explorer/core/Cfg.h"

#include "explorer/core/AppLog.h"
#include "explorer/core/CfgAccess.h"
#include "explorer/core/RegistryHelpers.h"
#include "explorer/core/ResourceString.h"
#include "explorer/core/ScreenClass.h"
#include "explorer/core/WaitCursor.h"
#include "explorer/resources/ExplorerIds.h"
#include "platform/wince/DeviceFiles.h"

namespace {

// How a value's load default is taken.
enum class LoadDefault {
    Fixed,    // the table's value
    Current,  // the value in the block (from SetProfileDefaults)
    HiRes,    // 1 on a high-resolution screen, else 0
};

// The numbers a value may hold; a stored value outside is logged and read as the load default.
struct ValueRange {
    // Both ends are allowed values; 1 and 4 are themselves valid active panes.
    DWORD least, most;
};
// Covers every DWORD, so nothing is rejected. The flags use it, which means a loaded flag may hold
// a number other than 0 or 1: test it for non-zero instead of comparing it with 1.
constexpr ValueRange kAny = {0, 0xFFFFFFFF};
constexpr ValueRange kLayouts = {0, 9};
constexpr ValueRange kActivePanes = {1, 4};
constexpr ValueRange kFontSizes = {0, 4};
constexpr ValueRange kViewModes = {0, 3};
constexpr ValueRange kPercents = {0, 100};
// What the Shred page offers: a larger count would keep one file shredding for days.
constexpr ValueRange kShredPasses = {1, kMaxShredPasses};
// What the Fonts page offers; the base sizes the panes' fonts.
constexpr ValueRange kFontBases = {kFirstFontBase, kLastFontBase};

// One row ties a stored value name to a field of the settings block. The same row drives loading
// and saving, so a new setting of this kind needs a field and a row, and no further code.
struct ProfileDword {
    const wchar_t* name;
    // A pointer to member, so the table is tied to no particular block; p.*v.field picks the field
    // in the block at hand.
    DWORD ProfileSettings::*field;
    LoadDefault kind;
    // Counts for Fixed rows alone. LoadDword replaces it for Current and HiRes, so the 0 in those
    // rows has no effect.
    DWORD loadDefault;
    ValueRange range;
};

// Loaded and saved alike, in block order; the two splitter positions are loaded here and saved on their own.
const ProfileDword kProfileDwords[] = {
    {L"SDelFileNames", &ProfileSettings::m_bShredFileNames, LoadDefault::Current, 0, kAny},
    {L"SDelZeroFillOnly", &ProfileSettings::m_bShredZeroFillOnly, LoadDefault::Current, 0, kAny},
    {L"SDelNumPasses", &ProfileSettings::m_dwShredPasses, LoadDefault::Current, 0, kShredPasses},
    {L"MainViewToolbar", &ProfileSettings::m_bShowToolbar, LoadDefault::Fixed, 0, kAny},
    {L"MainViewHeaderbar", &ProfileSettings::m_bShowHeaderBar, LoadDefault::Fixed, 1, kAny},
    {L"MainViewAddressbar", &ProfileSettings::m_bShowAddressBar, LoadDefault::Fixed, 0, kAny},
    {L"MainViewConfig", &ProfileSettings::m_dwLayout, LoadDefault::Current, 0, kLayouts},
    {L"MainViewActive", &ProfileSettings::m_dwActivePane, LoadDefault::Current, 0, kActivePanes},
    {L"MainViewFontSize", &ProfileSettings::m_dwFontSize, LoadDefault::Fixed, 2, kFontSizes},
    {L"MainViewFontIsItalic", &ProfileSettings::m_bFontItalic, LoadDefault::Fixed, 0, kAny},
    {L"MainViewFontIsBold", &ProfileSettings::m_bFontBold, LoadDefault::Fixed, 0, kAny},
    {L"RememberLastOpenedFolder", &ProfileSettings::m_bRememberLastFolder, LoadDefault::Fixed, 1, kAny},
    {L"DoubleClickActivation", &ProfileSettings::m_bDoubleClickActivation, LoadDefault::Fixed, 0, kAny},
    {L"DragAndDrop", &ProfileSettings::m_bDragAndDrop, LoadDefault::Fixed, 0, kAny},
    {L"MainViewPasteInTappedFolder", &ProfileSettings::m_bPasteInTappedFolder, LoadDefault::Fixed, 1, kAny},
    {L"ShowFolderTotalSizes", &ProfileSettings::m_bShowFolderTotalSizes, LoadDefault::Fixed, 1, kAny},
    {L"PersonalizeFolderIcons", &ProfileSettings::m_bPersonalizeFolderIcons, LoadDefault::Fixed, 1, kAny},
    {L"UseFATFS", &ProfileSettings::m_bUseFATFS, LoadDefault::Fixed, 0, kAny},
    {L"RegDigitBase", &ProfileSettings::m_dwRegDigitBase, LoadDefault::Fixed, 2, kAny},
    {L"MainListDPadSupport", &ProfileSettings::m_bListDPadSupport, LoadDefault::Fixed, 1, kAny},
    {L"MainListShowFolders", &ProfileSettings::m_bListShowFolders, LoadDefault::Fixed, 1, kAny},
    {L"MainListShowSystem", &ProfileSettings::m_bListShowSystem, LoadDefault::Fixed, 1, kAny},
    {L"MainListShowHidden", &ProfileSettings::m_bListShowHidden, LoadDefault::Fixed, 1, kAny},
    {L"MainListShowInRom", &ProfileSettings::m_bListShowInRom, LoadDefault::Fixed, 1, kAny},
    {L"MainListShowRO", &ProfileSettings::m_bListShowRO, LoadDefault::Fixed, 1, kAny},
    {L"MainListIgnoreCase", &ProfileSettings::m_bListIgnoreCase, LoadDefault::Fixed, 1, kAny},
    {L"MainListShowExt", &ProfileSettings::m_bListShowExt, LoadDefault::Fixed, 1, kAny},
    {L"MainListShowParent", &ProfileSettings::m_bListShowParent, LoadDefault::Fixed, 1, kAny},
    {L"MainListShowKeys", &ProfileSettings::m_bListShowKeys, LoadDefault::Fixed, 1, kAny},
    {L"MainListRegShowParent", &ProfileSettings::m_bListRegShowParent, LoadDefault::Fixed, 1, kAny},
    {L"MainListShowHeaderA", &ProfileSettings::m_bListShowHeaderA, LoadDefault::Fixed, 1, kAny},
    {L"MainListShowHeaderB", &ProfileSettings::m_bListShowHeaderB, LoadDefault::Fixed, 1, kAny},
    // The older names come first; the newer ones decide.
    {L"MainListMulitSelA", &ProfileSettings::m_bListMultiSelectA, LoadDefault::Fixed, 1, kAny},
    {L"MainListMultiSelectA", &ProfileSettings::m_bListMultiSelectA, LoadDefault::Fixed, 0, kAny},
    {L"MainListMulitSelB", &ProfileSettings::m_bListMultiSelectB, LoadDefault::Fixed, 1, kAny},
    {L"MainListMultiSelectB", &ProfileSettings::m_bListMultiSelectB, LoadDefault::Fixed, 0, kAny},
    {L"MainListModeListViewA", &ProfileSettings::m_dwListViewModeA, LoadDefault::Fixed, 1, kViewModes},
    {L"MainListModeListViewB", &ProfileSettings::m_dwListViewModeB, LoadDefault::Fixed, 1, kViewModes},
    {L"MainListUseBigIconsA", &ProfileSettings::m_bListBigIconsA, LoadDefault::HiRes, 0, kAny},
    {L"MainListUseBigIconsB", &ProfileSettings::m_bListBigIconsB, LoadDefault::HiRes, 0, kAny},
    {L"MainListAutoSizeColumn", &ProfileSettings::m_bListAutoSizeColumn, LoadDefault::Fixed, 0, kAny},
    {L"MainListFullRowSelect", &ProfileSettings::m_bListFullRowSelect, LoadDefault::Fixed, 1, kAny},
    {L"MainListMultiSelect", &ProfileSettings::m_bListMultiSelectOption, LoadDefault::Fixed, 0, kAny},
    {L"MainListShowStripes", &ProfileSettings::m_bListShowStripes, LoadDefault::Fixed, 1, kAny},
    {L"MainListHeaderDrag", &ProfileSettings::m_bListHeaderDrag, LoadDefault::Fixed, 1, kAny},
    {L"MainListDblBuff", &ProfileSettings::m_bListDoubleBuffer, LoadDefault::Fixed, 0, kAny},
    {L"MainTreeShowFiles", &ProfileSettings::m_bTreeShowFiles, LoadDefault::Fixed, 0, kAny},
    {L"MainTreeShowSystem", &ProfileSettings::m_bTreeShowSystem, LoadDefault::Fixed, 1, kAny},
    {L"MainTreeShowHidden", &ProfileSettings::m_bTreeShowHidden, LoadDefault::Fixed, 1, kAny},
    {L"MainTreeShowInRom", &ProfileSettings::m_bTreeShowInRom, LoadDefault::Fixed, 1, kAny},
    {L"MainTreeShowRO", &ProfileSettings::m_bTreeShowRO, LoadDefault::Fixed, 1, kAny},
    {L"MainTreeIgnoreCase", &ProfileSettings::m_bTreeIgnoreCase, LoadDefault::Fixed, 1, kAny},
    {L"MainTreeShowExt", &ProfileSettings::m_bTreeShowExt, LoadDefault::Fixed, 1, kAny},
    {L"MainTreeShowZipFolder", &ProfileSettings::m_bTreeShowZipFolder, LoadDefault::Fixed, 1, kAny},
    {L"MainTreeBigIconsA", &ProfileSettings::m_bTreeBigIconsA, LoadDefault::HiRes, 0, kAny},
    {L"MainTreeBigIconsB", &ProfileSettings::m_bTreeBigIconsB, LoadDefault::HiRes, 0, kAny},
    {L"MainTreeHasLines", &ProfileSettings::m_bTreeHasLines, LoadDefault::Fixed, 1, kAny},
    {L"MainTreeHasButtons", &ProfileSettings::m_bTreeHasButtons, LoadDefault::Fixed, 1, kAny},
    {L"MainTreeShowLinesAtRoot", &ProfileSettings::m_bTreeShowLinesAtRoot, LoadDefault::Fixed, 1, kAny},
    {L"MainTreeSingleExpand", &ProfileSettings::m_bTreeSingleExpand, LoadDefault::Fixed, 0, kAny},
    {L"UseRecycleBin", &ProfileSettings::m_bUseRecycleBin, LoadDefault::Current, 0, kAny},
    {L"RecycleBinCompress", &ProfileSettings::m_bRecycleBinCompress, LoadDefault::Current, 0, kAny},
};

// The rows have the same form as the main table so that LoadDword can read them. A full save walks
// the other table and leaves these two out, so a moved splitter has to be stored through
// SaveSplitterPosition.
const ProfileDword kSplitters[] = {
    {L"MainViewSplitterPercentX", &ProfileSettings::m_dwSplitterPercentX, LoadDefault::Fixed, 50, kPercents},
    {L"MainViewSplitterPercentY", &ProfileSettings::m_dwSplitterPercentY, LoadDefault::Fixed, 50, kPercents},
};

// Names the three stored values that together make up one NAVRECORD, and the field of the block
// that holds it.
struct NavNames {
    const wchar_t* kind;
    // The root key is stored as an index, while the record in memory holds the key handle itself.
    const wchar_t* rootKey;
    const wchar_t* path;
    NAVRECORD ProfileSettings::*record;
};

const NavNames kNavRecords[] = {
    {L"MainTreeACacheType", L"MainTreeAHKey", L"MainTreeACacheStr1", &ProfileSettings::m_navTreeA},
    {L"MainTreeBCacheType", L"MainTreeBHKey", L"MainTreeBCacheStr1", &ProfileSettings::m_navTreeB},
};

// Works out the default for one row, then lets the range check decide between the stored number
// and that default. A stored MainViewSplitterPercentX of 150 lies outside 0 to 100 and is read as
// 50.
void LoadDword(ProfileSettings& p, const ProfileDword& v)
{
    DWORD& field = p.*v.field;
    DWORD loadDefault = v.loadDefault;
    // The field serves as its own default, so SetProfileDefaults has to run before a load.
    // Otherwise a value missing from the new profile would keep what the previous profile left in
    // the block.
    if (v.kind == LoadDefault::Current) loadDefault = field;
    // The screen is asked at load time, so a profile without this value gets the icon size that
    // suits the screen it is opened on.
    if (v.kind == LoadDefault::HiRes) loadDefault = IsHiResScreen() ? 1 : 0;
    CfgReadDwordIn(field, v.name, loadDefault, v.range.least, v.range.most);
}

// Lists the kinds accepted from storage. A further kind that is to survive a restart must be added
// here, or LoadNavRecord will ignore it when it is read back.
bool NavKindValid(DWORD kind)
{
    return kind == 2 || kind == 9 || kind == 10 || kind == 11;
}

// Reads the three values independently of each other. With a default record and a stored kind of
// 5, the kind stays 2 while the root key and path are still taken from the profile.
void LoadNavRecord(NAVRECORD& nav, const NavNames& names)
{
    DWORD kind = 0;
    // The record's present kind is the default, so a missing value leaves it as it was.
    CfgReadDword(kind, names.kind, (DWORD)nav.kind);
    if (NavKindValid(kind)) nav.kind = (int)kind;
    DWORD rootIndex = 0;
    CfgReadDword(rootIndex, names.rootKey, 0);
    // The handle is narrowed to fit the int field. The predefined root keys survive this because
    // they are sign-extended 32-bit numbers: 0x80000002 becomes a negative int and widens back to
    // the same handle.
    nav.param = (int)(LONG_PTR)IndexToRootKey((int)rootIndex);
    CfgReadString(nav.path, names.path, L"\\");
}

// The counterpart of LoadNavRecord and bound to the same three names, so a change of format must
// be made in both. The kind is written unchecked; one that NavKindValid does not list is stored
// but not taken up at the next load.
void SaveNavRecord(const NAVRECORD& nav, const NavNames& names)
{
    CfgWriteDword(names.kind, (DWORD)nav.kind);
    // Widening through LONG_PTR before the cast to HKEY restores the sign extension that the
    // narrowing in LoadNavRecord relies on.
    CfgWriteDword(names.rootKey, (DWORD)RootKeyToIndex((HKEY)(LONG_PTR)nav.param));
    CfgWriteString(names.path, nav.path);
}

} // namespace

// Settles which profile is current and fills the block with defaults. It does not read the
// profile's stored values; that takes a later LoadProfileSettings, which builds on these defaults.
// The result is TRUE in every case.
BOOL LoadCurrentProfile()
{
    CString name;
    CfgReadAppString(name, L"CurrentProfile", LoadResourceString(IDS_PROFILE_DEFAULT));
    SetCurrentProfileName(name);
    SetProfileDefaults();
    return TRUE;
}

// Puts the whole settings block into a known state. Loading depends on it, because the Current
// rows, the two tree records and the recycle bin path all use what is in the block as their
// default.
void SetProfileDefaults()
{
    ProfileSettings& p = GetProfileSettings();
    // Assigning a fresh object wipes whatever the previous profile left. It has to come first, as
    // the lines below fill in values on top of it.
    p = ProfileSettings();
    // LoadProfileSettings repeats this choice as the default of MainViewFontBase, so the two must
    // be changed together.
    p.m_dwFontBase = IsHiResScreen() ? 6 : 7;
    NAVRECORD folderRoot;
    // Kind 2 with the path "\\" is the starting place of both trees and passes NavKindValid, so it
    // stays in force when a profile stores no usable kind.
    folderRoot.kind = 2;
    folderRoot.path = L"\\";
    p.m_navTreeA = folderRoot;
    p.m_navTreeB = folderRoot;
    p.m_strRecycleBinPath = L"\\RecycleBin";
    GetPaneWaitCursor().Reset();
}

// Overlays the stored values on the block. SetProfileDefaults must have run just before, as it
// does in LoadProfile; the rows marked Current would otherwise fall back to old numbers.
void LoadProfileSettings()
{
    CCfg::LoadSettings();
    ProfileSettings& p = GetProfileSettings();
    // This flag is held in the global settings but read and saved along with the profile's values,
    // so loading a profile can change it for the whole program.
    CfgReadDword(GetGlobalSettings().m_bUseClearType, L"EnableClearTypeFonts", 0);
    // Table order matters here: where two names share a field, the later row overwrites what the
    // earlier one read.
    for (const ProfileDword& v : kProfileDwords) LoadDword(p, v);
    for (const ProfileDword& v : kSplitters) LoadDword(p, v);
    // Handled outside the table because its default is 6 or 7, while a HiRes row can give only 1
    // or 0.
    CfgReadDwordIn(p.m_dwFontBase, L"MainViewFontBase", IsHiResScreen() ? 6 : 7, kFontBases.least, kFontBases.most);
    for (const NavNames& names : kNavRecords) LoadNavRecord(p.*names.record, names);
    // The path already in the block is the default, so a profile without one keeps "\\RecycleBin".
    CfgReadString(p.m_strRecycleBinPath, L"RecycleBinPath", p.m_strRecycleBinPath);
    // The profile's own bin folder is made, not the default one it may not use.
    CeCreateDirectory(p.m_strRecycleBinPath);
}

// The order carries the result: the profile is selected first so that the reads address it, the
// defaults clear the old block, and the stored values go on top. Without the middle step, settings
// of the old profile would leak into the new one.
void LoadProfile(const wchar_t* name)
{
    SetCurrentProfile(name);
    SetProfileDefaults();
    LoadProfileSettings();
}

// Writes the block as it stands, with no range check. A number outside its row's range is
// therefore stored, but replaced by the default when the profile is next loaded.
void SaveProfileSettings()
{
    // Declared first so that it lives until every write below is done; moving it down would leave
    // the earlier writes outside the batch.
    CRegFlushBatch batch;
    CCfg::SaveSettings();
    const ProfileSettings& p = GetProfileSettings();
    CfgWriteDword(L"EnableClearTypeFonts", GetGlobalSettings().m_bUseClearType);
    // Where an older and a newer name share a field, both receive the same number.
    for (const ProfileDword& v : kProfileDwords) CfgWriteDword(v.name, p.*v.field);
    CfgWriteDword(L"MainViewFontBase", p.m_dwFontBase);
    for (const NavNames& names : kNavRecords) SaveNavRecord(p.*names.record, names);
    CfgWriteString(L"RecycleBinPath", p.m_strRecycleBinPath);
}

// Stores the two percentages alone, leaving the rest of the profile as it was last saved.
void SaveSplitterPosition()
{
    const ProfileSettings& p = GetProfileSettings();
    for (const ProfileDword& v : kSplitters) CfgWriteDword(v.name, p.*v.field);
}

namespace {

// Cuts the part from the last dot when that dot is past the first character and the part is short enough.
CString CutExtension(const wchar_t* name, BOOL show, int maxPartLength)
{
    CString text = name;
    if (show) return text;
    int dot = text.ReverseFind(L'.');
    // Catches both a name without a dot (-1) and one that starts with its only dot (0), so
    // ".profile" is not cut to nothing.
    if (dot < 1) return text;
    // The length includes the dot. With a limit of 5, "page.html" gives 9 - 4 = 5 and is cut,
    // while "a.config" gives 8 - 1 = 7 and stays whole. A limit of 0 turns the test off.
    if (maxPartLength > 0 && text.GetLength() - dot > maxPartLength) return text;
    // Only the last part goes: "archive.tar.gz" becomes "archive.tar".
    return text.Left(dot);
}

// The typed name followed by what the display cut from the name (the shown name is the name's start).
CString KeepHiddenPart(const wchar_t* name, const CString& shown, const wchar_t* typed)
{
    CString edited = typed;
    // Skipping the shown length leaves the hidden tail: for "report.txt" shown as "report", typing
    // "summary" gives "summary.txt". When nothing was hidden the tail is empty and the typed name
    // stands alone.
    edited += name + shown.GetLength();
    return edited;
}

} // namespace

// The limit of 5 allows a dot and four characters. Longer endings stay visible in a list even when
// extensions are switched off.
CString GetListDisplayName(const wchar_t* name)
{
    return CutExtension(name, GetProfileSettings().m_bListShowExt, 5);
}

// No limit applies in a tree, so with extensions off "a.config" appears as "a" here but in full in
// a list.
CString GetTreeDisplayName(const wchar_t* name)
{
    return CutExtension(name, GetProfileSettings().m_bTreeShowExt, 0);
}

// Takes the full original name, not the shown one. The cut is worked out anew from the current
// setting, so that setting must not change between showing the name and finishing the edit.
CString GetListEditedName(const wchar_t* name, const wchar_t* typed)
{
    return KeepHiddenPart(name, GetListDisplayName(name), typed);
}

// Must go with GetTreeDisplayName, not the list's version, as the two cut differently:
// "notes.backup" renamed to "old" in a tree with hidden extensions gives "old.backup".
CString GetTreeEditedName(const wchar_t* name, const wchar_t* typed)
{
    return KeepHiddenPart(name, GetTreeDisplayName(name), typed);
}
